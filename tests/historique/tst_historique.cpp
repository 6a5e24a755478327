#include "basehistorique.h"
#include "compteessai.h"
#include "fichierini.h"
#include "historique.h"
#include "releve.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using Etat = ReponseEnregistree::Etat;

namespace {

// One answer `heures` hours ago, as the counter would record it.
ReponseEnregistree reponse(const QString &code, qint16 compte, Etat etat, double heures,
                           const QString &motif = {}, const QString &datePrevue = {})
{
    ReponseEnregistree r;
    r.horodatage = QDateTime::currentDateTime().addSecs(qint64(-heures * 3600));
    r.compte = compte;
    r.repartiteur = compte == 1 ? QStringLiteral("PHOENIX") : QStringLiteral("OCP");
    r.codeDemande = code;
    r.codeRepondu = code;
    r.designation = QStringLiteral("PRODUIT ") + code;
    r.etat = etat;
    r.motif = motif;
    r.datePrevue = datePrevue;
    return r;
}

} // namespace

// The history in a real SQLite file: what is kept, searched and declared short, and the faults a
// pharmacy's disk meets.
class TestHistorique : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        FichierINI::setRepertoireProgramme(m_dir->path());
    }

    void parametres_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<QString>("attendu"); // hote|port|base|utilisateur|motDePasse
        QTest::newRow("empty: the file") << "" << true << "||||";
        QTest::newRow("full URL") << "postgresql://pharma:secret@10.0.0.5:5433/officine" << true
                                  << "10.0.0.5|5433|officine|pharma|secret";
        QTest::newRow("default port, percent-encoded user and password")
            << "postgresql://ph%40rma:p%40ss%3Aw%2Frd%25@serveur/officine" << true
            << "serveur|5432|officine|ph@rma|p@ss:w/rd%";
        QTest::newRow("another scheme") << "mysql://u:p@h/base" << false << "";
        QTest::newRow("no database") << "postgresql://u:p@h/" << false << "";
        QTest::newRow("no host") << "postgresql:///base" << false << "";
    }

    void parametres()
    {
        QFETCH(QString, base);
        QFETCH(QString, attendu);
        QString erreur;
        const auto p = ParametresHistorique::depuisBase(base, m_dir->path(), &erreur);
        QTEST(p.has_value(), "valide");
        if (!p) {
            QVERIFY(!erreur.isEmpty());
            QVERIFY(!erreur.contains(QLatin1String(":p@")));
            return;
        }
        if (base.isEmpty()) {
            QCOMPARE(p->fichier, QDir(m_dir->path()).filePath("Solvarin.db"));
            return;
        }
        QCOMPARE(QStringList({p->hote, QString::number(p->port), p->base, p->utilisateur, p->motDePasse})
                     .join(u'|'),
                 attendu);
        QVERIFY(!p->description().contains(p->motDePasse));
    }

    void ligneRecueGardeToutSaufLesSecrets()
    {
        QVERIFY(ecritCompte(2, {.clef = "CLEFSECRETE"}));
        LigneReponse ligne;
        ligne.codeProduit = "3400935829108";
        ligne.designation = "DOLIPRANE 1000MG CPR B/8";
        ligne.prix = {{"PHAHT", "0001.570"}, {"PUBTC", "2.18"}};
        ligne.disponibilite = Disponibilite::NonDisponible;
        ligne.codeReponse = "0004";
        ligne.commentaire = "Reprise semaine 50";
        ligne.retourPrevu = {QDate(2026, 12, 14), "08:30", "120"};
        ligne.remplacant = {"EP", "EAN13", "3400930000001", "PARACETAMOL 1G CPR", {}};
        ResultatEchange resultat;
        resultat.issue = ResultatEchange::Issue::Lignes;
        resultat.lignes = {LigneReponse{}, ligne};
        resultat.lignes.first().codeProduit = "3153342";

        BaseHistorique base(sqlite());
        QCOMPARE(base.ouvre(), QString());
        QCOMPARE(base.enregistre(Releve::echange(ReponseEnregistree::Source::Liste, 2, "3400935829108",
                                                 resultat, "20261207130000")),
                 QString());
        const auto lues = base.cherche({});
        QVERIFY(lues && lues->size() == 1);
        const ReponseEnregistree &r = lues->first();
        QCOMPARE(r.source, ReponseEnregistree::Source::Liste);
        QCOMPARE(QStringList({QString::number(r.compte), r.repartiteur, r.idRepartiteur, r.codeDemande,
                              r.codeRepondu, r.designation, r.codeReponse, r.motif, r.prix, r.datePrevue,
                              r.heurePrevue, r.quantitePrevue, r.remplacantType, r.remplacantCode,
                              r.remplacantDesignation, r.commentaire, r.refMessage}),
                 QStringList({"2", "OCP", "12", "3400935829108", "3400935829108", "DOLIPRANE 1000MG CPR B/8",
                              "0004", "Rupture fabricant", "PHAHT=1.570;PUBTC=2.18", "2026-12-14", "08:30",
                              "120", "EP", "3400930000001", "PARACETAMOL 1G CPR", "Reprise semaine 50",
                              "20261207130000"}));
        QCOMPARE(r.etat, Etat::NonDisponible);
        QVERIFY(qAbs(r.horodatage.secsTo(QDateTime::currentDateTime())) < 60);
        QFile fichier(base.parametres().fichier);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QVERIFY(!fichier.readAll().contains("CLEFSECRETE"));
        QCOMPARE(fichier.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    void echecsEtAbsences_data()
    {
        QTest::addColumn<int>("issue");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("etat");
        QTest::newRow("end of service")
            << int(ResultatEchange::Issue::Echec) << "Retour : fin de service" << int(Etat::FinService);
        QTest::newRow("wholesaler's error")
            << int(ResultatEchange::Issue::Echec) << "Retour : Erreur 11 : empreinte" << int(Etat::Erreur);
        QTest::newRow("no answer") << int(ResultatEchange::Issue::Echec)
                                   << "Aucun retour reçu dans les délais !" << int(Etat::Echec);
        QTest::newRow("reply without the line")
            << int(ResultatEchange::Issue::Lignes) << "" << int(Etat::Absent);
    }

    void echecsEtAbsences()
    {
        QFETCH(int, issue);
        QFETCH(QString, message);
        QFETCH(int, etat);
        ResultatEchange resultat;
        resultat.issue = ResultatEchange::Issue(issue);
        resultat.message = message;
        const auto lignes =
            Releve::echange(ReponseEnregistree::Source::Comptoir, 1, "3582910", resultat, "R");
        QCOMPARE(lignes.size(), 1);
        QCOMPARE(QString::number(int(lignes.first().etat)) + lignes.first().motif,
                 QString::number(etat) + message);
    }

    void releveDUneListe()
    {
        ReponsesCompte compte;
        compte.numero = 2;
        compte.echec = "Connexion interrompue par le répartiteur !";
        const auto code = [&](const char *c, ReponseCode::Etat etat) {
            ReponseCode r;
            r.etat = etat;
            r.refMessage = QString::fromLatin1(c) + "-ref";
            r.ligne.disponibilite = Disponibilite::Disponible;
            compte.parCode.insert(c, r);
        };
        code("3582910", ReponseCode::Etat::Repondue);
        code("3153342", ReponseCode::Etat::Absente);
        code("3400892", ReponseCode::Etat::Echec);
        code("3000017", ReponseCode::Etat::Annulee);
        code("3000024", ReponseCode::Etat::Attente);
        QStringList lus;
        for (const ReponseEnregistree &r :
             Releve::liste(ReponseEnregistree::Source::Liste, compte,
                           {"3582910", "3153342", "3400892", "3000017", "3000024"}))
            lus << QStringList{r.codeDemande, QString::number(int(r.etat)), r.motif, r.refMessage}.join(u'|');
        // Cancelled or still waiting: nothing was answered, nothing is recorded.
        QCOMPARE(lus, (QStringList{"3582910|0||3582910-ref", "3153342|4||3153342-ref",
                                   "3400892|6|Connexion interrompue par le répartiteur !|3400892-ref"}));
    }

    void recherche_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("jours"); // -1: any time
        QTest::addColumn<QList<Etat>>("etats");
        QTest::addColumn<QStringList>("codes"); // newest first
        const QList<Etat> tous;
        QTest::newRow("everything, newest first")
            << ""
            << "" << -1 << tous << QStringList{"3582910", "3400935829108", "3153342", "3582910"};
        QTest::newRow("one code exactly") << "3582910"
                                          << "" << -1 << tous << QStringList{"3582910", "3582910"};
        QTest::newRow("the start of a code") << ""
                                             << "34009" << -1 << tous << QStringList{"3400935829108"};
        QTest::newRow("a part of the designation, any case")
            << ""
            << "lyoc" << -1 << tous << QStringList{"3153342"};
        QTest::newRow("a percent sign is a percent sign") << ""
                                                          << "100%" << -1 << tous << QStringList{"3582910"};
        QTest::newRow("a quote is no SQL") << ""
                                           << "x' OR '1'='1" << -1 << tous << QStringList{};
        QTest::newRow("seven days") << ""
                                    << "" << 7 << tous << QStringList{"3582910", "3400935829108", "3153342"};
        QTest::newRow("not available only")
            << ""
            << "" << -1 << QList<Etat>{Etat::NonDisponible} << QStringList{"3153342"};
    }

    void recherche()
    {
        QFETCH(QString, code);
        QFETCH(QString, texte);
        QFETCH(int, jours);
        QFETCH(QList<Etat>, etats);
        QList<ReponseEnregistree> reponses{
            reponse("3582910", 1, Etat::Disponible, 24 * 20), reponse("3153342", 2, Etat::NonDisponible, 30),
            reponse("3400935829108", 1, Etat::Disponible, 2), reponse("3582910", 2, Etat::Disponible, 1)};
        reponses[0].designation = "DOLIPRANE 100% ACTIF";
        reponses[1].designation = "SPASFON LYOC 80MG";
        BaseHistorique base(sqlite());
        QCOMPARE(base.ouvre(), QString());
        QCOMPARE(base.enregistre(reponses), QString());
        BaseHistorique::Filtre filtre;
        filtre.code = code;
        filtre.texte = texte;
        if (jours >= 0)
            filtre.depuis = QDateTime::currentDateTime().addDays(-jours);
        filtre.etats = etats;
        const auto lues = base.cherche(filtre);
        QVERIFY(lues);
        QStringList trouves;
        for (const ReponseEnregistree &r : *lues)
            trouves << r.codeDemande;
        QTEST(trouves, "codes");
    }

    void ruptures_data()
    {
        QTest::addColumn<QList<ReponseEnregistree>>("reponses");
        QTest::addColumn<int>("heures");
        QTest::addColumn<int>("comptesExiges");
        QTest::addColumn<QStringList>("attendu"); // code|depuis (hours ago)|accounts|reasons|dates
        const QString c = "3400892";
        QTest::newRow("missing at both for 80 hours")
            << QList<ReponseEnregistree>{reponse(c, 1, Etat::NonDisponible, 80, "Manque rayon"),
                                         reponse(c, 2, Etat::NonDisponible, 50, "Rupture fabricant",
                                                 "2026-12-20"),
                                         reponse(c, 1, Etat::Autre, 1, "Produit arrêté")}
            << 72 << 2 << QStringList{c + "|80|1,2|Produit arrêté;Rupture fabricant|;2026-12-20"};
        QTest::newRow("missing for 50 hours only")
            << QList<ReponseEnregistree>{reponse(c, 1, Etat::NonDisponible, 50),
                                         reponse(c, 2, Etat::NonDisponible, 1)}
            << 72 << 2 << QStringList{};
        QTest::newRow("an available answer starts the run again")
            << QList<ReponseEnregistree>{reponse(c, 1, Etat::NonDisponible, 200, "Manque rayon"),
                                         reponse(c, 2, Etat::Disponible, 100),
                                         reponse(c, 2, Etat::NonDisponible, 90, "Manque rayon"),
                                         reponse(c, 1, Etat::NonDisponible, 2, "Manque rayon")}
            << 72 << 2 << QStringList{c + "|90|1,2|Manque rayon;Manque rayon|"};
        QTest::newRow("one wholesaler is not two")
            << QList<ReponseEnregistree>{reponse(c, 1, Etat::NonDisponible, 100),
                                         reponse(c, 1, Etat::NonDisponible, 1)}
            << 72 << 2 << QStringList{};
        QTest::newRow("one account is enough when it is the only one")
            << QList<ReponseEnregistree>{reponse(c, 1, Etat::NonDisponible, 100, "Manque rayon"),
                                         reponse(c, 1, Etat::NonDisponible, 1, "Manque rayon")}
            << 72 << 1 << QStringList{c + "|100|1|Manque rayon|"};
        QTest::newRow("failures and absences neither count nor break the run")
            << QList<ReponseEnregistree>{reponse(c, 1, Etat::NonDisponible, 100, "Manque rayon"),
                                         reponse(c, 2, Etat::Echec, 90, "Connexion interrompue"),
                                         reponse(c, 2, Etat::Absent, 80),
                                         reponse(c, 2, Etat::NonDisponible, 1, "Produit retiré")}
            << 72 << 2 << QStringList{c + "|100|1,2|Manque rayon;Produit retiré|"};
        QTest::newRow("zero hours: every product missing now, in order")
            << QList<ReponseEnregistree>{reponse("3153342", 1, Etat::NonDisponible, 1, "Manque rayon"),
                                         reponse("3153342", 2, Etat::NonDisponible, 1, "Manque rayon"),
                                         reponse(c, 1, Etat::NonDisponible, 3, "Manque rayon"),
                                         reponse(c, 2, Etat::NonDisponible, 3, "Manque rayon"),
                                         reponse("3582910", 1, Etat::Disponible, 1)}
            << 0 << 2
            << QStringList{c + "|3|1,2|Manque rayon;Manque rayon|",
                           "3153342|1|1,2|Manque rayon;Manque rayon|"};
    }

    void ruptures()
    {
        QFETCH(QList<ReponseEnregistree>, reponses);
        QFETCH(int, heures);
        QFETCH(int, comptesExiges);
        BaseHistorique base(sqlite());
        QCOMPARE(base.ouvre(), QString());
        QCOMPARE(base.enregistre(reponses), QString());
        const auto ruptures = base.ruptures(heures, comptesExiges);
        QVERIFY(ruptures);
        QStringList lues;
        for (const Rupture &r : *ruptures) {
            QStringList comptes;
            for (const qint16 n : r.comptes)
                comptes << QString::number(n);
            const qint64 depuis = qRound(r.depuis.secsTo(QDateTime::currentDateTime()) / 3600.0);
            lues << QStringList{r.code, QString::number(depuis), comptes.join(u','), r.motifs.join(u';'),
                                r.datesPrevues.join(u';') == ";" ? QString() : r.datesPrevues.join(u';')}
                        .join(u'|');
            QCOMPARE(r.designation, "PRODUIT " + r.code);
        }
        QTEST(lues, "attendu");
    }

    void schemaVersionneEtConserve()
    {
        // Statements run on the file behind the program's back, as an older or newer program left it.
        const auto modifie = [this](const QStringList &requetes) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "autre-version");
                db.setDatabaseName(sqlite().fichier);
                QVERIFY(db.open());
                for (const QString &requete : requetes)
                    QVERIFY(QSqlQuery(db).exec(requete));
            }
            QSqlDatabase::removeDatabase("autre-version");
        };
        {
            BaseHistorique base(sqlite());
            QCOMPARE(base.ouvre(), QString());
            QCOMPARE(base.enregistre({reponse("3582910", 1, Etat::NonDisponible, 100),
                                      reponse("3582910", 2, Etat::Disponible, 90),
                                      reponse("3582910", 1, Etat::NonDisponible, 80),
                                      reponse("3582910", 2, Etat::NonDisponible, 1)}),
                     QString());
        }
        modifie({"DROP TABLE produit", "UPDATE version_schema SET version = 1"}); // the answers alone
        {
            BaseHistorique base(sqlite());
            QCOMPARE(base.ouvre(), QString());
            QCOMPARE(base.version(), BaseHistorique::versionSchema);
            QCOMPARE(base.cherche({})->size(), 4);
            // The migration found the last available answer again: the run starts after it.
            const auto ruptures = base.ruptures(72, 2);
            QVERIFY(ruptures && ruptures->size() == 1);
            QCOMPARE(qRound(ruptures->first().depuis.secsTo(QDateTime::currentDateTime()) / 3600.0), 80);
        }
        modifie({"UPDATE version_schema SET version = 99"}); // a newer program's database is left alone
        BaseHistorique base(sqlite());
        QVERIFY(base.ouvre().contains("plus récente"));
    }

    // A damaged file is set aside and a new one started; a lock held by another program makes a write
    // fail without waiting long, and the next write passes.
    void fichierEndommageOuVerrouille()
    {
        QFile fichier(sqlite().fichier);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(QByteArray(8192, 'x'));
        fichier.close();
        ParametresHistorique p = sqlite();
        p.attenteVerrou = std::chrono::milliseconds(100);
        BaseHistorique base(p);
        QCOMPARE(base.ouvre(), QString());
        QVERIFY(base.misDeCote().contains(QRegularExpression("Solvarin\\.db\\.corrompu-\\d{8}-\\d{6}$")));
        QFile aCote(base.misDeCote());
        QVERIFY(aCote.open(QIODevice::ReadOnly));
        QCOMPARE(aCote.readAll(), QByteArray(8192, 'x'));
        QCOMPARE(base.enregistre({reponse("3582910", 1, Etat::Disponible, 1)}), QString());

        QSqlDatabase autre = QSqlDatabase::addDatabase("QSQLITE", "autre-programme");
        autre.setDatabaseName(p.fichier);
        QVERIFY(autre.open());
        QVERIFY(QSqlQuery(autre).exec("BEGIN EXCLUSIVE"));
        QVERIFY(!base.enregistre({reponse("3582910", 1, Etat::Disponible, 1)}).isEmpty());
        QVERIFY(QSqlQuery(autre).exec("COMMIT"));
        autre.close();
        autre = {};
        QSqlDatabase::removeDatabase("autre-programme");
        QCOMPARE(base.enregistre({reponse("3582910", 1, Etat::Disponible, 1)}), QString());
        QCOMPARE(base.cherche({})->size(), 2);
    }

    void baseInaccessibleDiteUneFois()
    {
        // A folder that does not exist: the file cannot even be made.
        FichierINI::setRepertoireProgramme(m_dir->filePath("absent"));
        Historique historique;
        QSignalSpy avertissements(&historique, &Historique::avertissement);
        for (int i = 0; i < 3; ++i)
            historique.enregistre({reponse("3582910", 1, Etat::Disponible, 1)});
        historique.attend();
        QTRY_COMPARE(avertissements.size(), 1);
        QVERIFY(avertissements.first().first().toString().startsWith("Historique indisponible : "));
        QVERIFY(!QDir(m_dir->filePath("absent")).exists());
    }

    void fichierEnLectureSeuleLaisseTelQuel()
    {
        {
            BaseHistorique base(sqlite());
            QCOMPARE(base.ouvre(), QString());
            QCOMPARE(base.enregistre({reponse("3582910", 1, Etat::Disponible, 1)}), QString());
        }
        QFile fichier(sqlite().fichier);
        QVERIFY(fichier.setPermissions(QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto rendsInscriptible = qScopeGuard([&] {
            QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (fichier.open(QIODevice::ReadWrite)) {
            // Root writes any file: this case runs again as an unprivileged user.
            QProcess essai;
            essai.setWorkingDirectory(QDir::tempPath());
            essai.start("runuser", {"-u", "nobody", "--", QCoreApplication::applicationFilePath(),
                                    QTest::currentTestFunction()});
            if (!essai.waitForFinished(60000) || essai.readAllStandardOutput().contains("Cannot execute") ||
                essai.exitStatus() != QProcess::NormalExit || essai.exitCode() == 126 ||
                essai.exitCode() == 127)
                QSKIP("running as root, and this program cannot run as the user nobody");
            QCOMPARE(essai.exitCode(), 0);
            return;
        }
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray avant = fichier.readAll();
        fichier.close();
        Historique historique;
        QSignalSpy avertissements(&historique, &Historique::avertissement);
        historique.enregistre({reponse("3153342", 1, Etat::Disponible, 0)});
        historique.attend();
        QTRY_COMPARE(avertissements.size(), 1);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), avant);
    }

    void retentionRetireLesVieillesReponses()
    {
        FichierINI::EcrireIni("Historique", "JoursConservation", "30");
        {
            BaseHistorique base(sqlite());
            QCOMPARE(base.ouvre(), QString());
            QCOMPARE(base.enregistre({reponse("3153342", 1, Etat::Disponible, 24 * 31),
                                      reponse("3582910", 1, Etat::Disponible, 24 * 29)}),
                     QString());
        }
        Historique historique;
        historique.setDelaiPurge(std::chrono::milliseconds(0));
        QSignalSpy trouvees(&historique, &Historique::trouvees);
        historique.enregistre({reponse("3400892", 1, Etat::Disponible, 0)});
        historique.attend();
        QStringList codes;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     trouvees.clear();
                                     historique.cherche({});
                                     if (!trouvees.wait(1000))
                                         return false;
                                     codes.clear();
                                     for (const auto &r :
                                          trouvees.first().at(1).value<QList<ReponseEnregistree>>())
                                         codes << r.codeDemande;
                                     return codes == QStringList{"3400892", "3582910"};
                                 }()),
                                 5000);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ParametresHistorique sqlite() const { return *ParametresHistorique::depuisBase({}, m_dir->path()); }
};

QTEST_GUILESS_MAIN(TestHistorique)
#include "tst_historique.moc"
