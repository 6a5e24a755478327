#include "basehistorique.h"
#include "fichierini.h"
#include "historique.h"
#include "serveursessai.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Etat = ReponseEnregistree::Etat;

namespace {

// A password that needs every escape of a URL.
const QString motDePasse = QStringLiteral("p@ss:w/rd%");

ReponseEnregistree reponse(const QString &code, Etat etat)
{
    ReponseEnregistree r;
    r.horodatage = QDateTime::currentDateTime();
    r.compte = 1;
    r.repartiteur = QStringLiteral("PHOENIX");
    r.codeDemande = code;
    r.etat = etat;
    r.motif = etat == Etat::Disponible ? QString() : QStringLiteral("Manque rayon");
    return r;
}

} // namespace

// One PostgreSQL server, started here in a temporary folder, shared by two program folders as two
// counters of a pharmacy share it.
class TestPostgresql : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_serveur = std::make_unique<ServeurPostgres>(motDePasse);
        if (!m_serveur->demarre())
            QSKIP(qPrintable(m_serveur->raison));
    }

    void deuxComptoirsUneBase()
    {
        const QString a = dossierProgramme("comptoir1", m_serveur->url());
        const QString b = dossierProgramme("comptoir2", m_serveur->url());
        const QList<std::pair<QString, ReponseEnregistree>> comptoirs{
            {a, reponse("3582910", Etat::Disponible)}, {b, reponse("3400892", Etat::NonDisponible)}};
        for (const auto &[dossier, enregistree] : comptoirs) {
            FichierINI::setRepertoireProgramme(dossier);
            Historique historique;
            QSignalSpy avertissements(&historique, &Historique::avertissement);
            historique.enregistre({enregistree});
            historique.attend();
            QCoreApplication::processEvents();
            QVERIFY2(avertissements.isEmpty(), qPrintable(avertissements.value(0).value(0).toString()));
        }
        // Each counter reads what the other recorded.
        for (const QString &dossier : {a, b}) {
            FichierINI::setRepertoireProgramme(dossier);
            BaseHistorique lue(*ParametresHistorique::lis());
            QCOMPARE(lue.ouvre(), QString());
            const auto lues = lue.cherche({});
            QVERIFY(lues && lues->size() == 2);
            QCOMPARE(lues->first().codeDemande + u' ' + lues->last().codeDemande,
                     QStringLiteral("3400892 3582910"));
            const auto ruptures = lue.ruptures(0, 1);
            QVERIFY(ruptures && ruptures->size() == 1);
            QCOMPARE(ruptures->first().motifs, QStringList{"Manque rayon"});
        }
        QProcess commande;
        commande.start(QStringLiteral(SOLVARIN_BINARY_DIR "/bin/solvarin-query"),
                       {"--historique", a, "3400892"});
        QVERIFY(commande.waitForFinished(30000));
        QCOMPARE(commande.exitCode(), 0);
        const QList<QByteArray> lignes = commande.readAllStandardOutput().split('\n');
        QCOMPARE(lignes.size(), 2);
        QVERIFY(lignes.first().contains("\tcomptoir\t1\t3400892\tNON DISPONIBLE\t"));
    }

    void motDePasseRefuseSansLeMontrer()
    {
        dossierProgramme("refuse",
                         QStringLiteral("postgresql://solvarin:mauvais-secret@127.0.0.1:%1/postgres")
                             .arg(m_serveur->port));
        BaseHistorique base(*ParametresHistorique::lis());
        const QString erreur = base.ouvre();
        QVERIFY(!erreur.isEmpty());
        QVERIFY2(!erreur.contains("mauvais-secret"), qPrintable(erreur));
        QVERIFY(!base.parametres().description().contains("mauvais-secret"));
    }

    void serveurArreteEnCours()
    {
        dossierProgramme("arrete", m_serveur->url());
        Historique historique;
        QSignalSpy avertissements(&historique, &Historique::avertissement);
        historique.enregistre({reponse("3153342", Etat::Disponible)});
        historique.attend();
        QCoreApplication::processEvents();
        QVERIFY(avertissements.isEmpty());
        QCOMPARE(m_serveur->arrete(), QString());
        for (int i = 0; i < 3; ++i)
            historique.enregistre({reponse("3153342", Etat::Disponible)});
        historique.attend();
        QTRY_COMPARE(avertissements.size(), 1);
        const QString message = avertissements.first().first().toString();
        QVERIFY2(message.startsWith("Historique indisponible : "), qPrintable(message));
        QVERIFY(!message.contains(motDePasse));
    }

private:
    QString dossierProgramme(const QString &nom, const QString &base)
    {
        const QString dossier = m_serveur->fichier(nom);
        QDir().mkpath(dossier);
        FichierINI::setRepertoireProgramme(dossier);
        FichierINI::EcrireIni("Historique", "Base", base);
        return dossier;
    }

    std::unique_ptr<ServeurPostgres> m_serveur;
};

QTEST_GUILESS_MAIN(TestPostgresql)
#include "tst_postgresql.moc"
