#include "basehistorique.h"
#include "fichierini.h"
#include "historique.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using Etat = ReponseEnregistree::Etat;

namespace {

// A password that needs every escape of a URL.
const QString motDePasse = QStringLiteral("p@ss:w/rd%");
const QString motDePasseUrl = QStringLiteral("p%40ss%3Aw%2Frd%25");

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
    void initTestCase();
    void cleanupTestCase();
    void deuxComptoirsUneBase();
    void motDePasseRefuseSansLeMontrer();
    void serveurArreteEnCours();

private:
    // Runs a server program, as an unprivileged user when we are root (the server refuses root).
    bool lance(const QString &programme, const QStringList &arguments, QString *sortie = nullptr);
    QString dossierProgramme(const QString &nom, const QString &base);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_donnees;
    quint16 m_port = 0;
    bool m_demarre = false;
};

bool TestPostgresql::lance(const QString &programme, const QStringList &arguments, QString *sortie)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{"-u", "nobody", "--", m_bin + programme} + arguments);
    else
        p.start(m_bin + programme, arguments);
    const bool fini = p.waitForFinished(60000);
    if (sortie)
        *sortie = QString::fromLocal8Bit(p.readAll());
    return fini && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TestPostgresql::initTestCase()
{
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &v : versions) {
        if (QFileInfo::exists("/usr/lib/postgresql/" + v + "/bin/initdb"))
            m_bin = "/usr/lib/postgresql/" + v + "/bin/";
    }
    if (m_bin.isEmpty())
        QSKIP("PostgreSQL's server programs are not installed (Debian package postgresql)");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        QSKIP("Qt's PostgreSQL driver is not installed (Debian package libqt6sql6-psql)");
    QVERIFY(m_dir.isValid());
    if (geteuid() == 0 && QProcess::execute("chown", {"nobody", m_dir.path()}) != 0)
        QSKIP("the temporary folder cannot be given to the user nobody");
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    QTcpServer libre;
    QVERIFY(libre.listen(QHostAddress::LocalHost));
    m_port = libre.serverPort();
    libre.close();

    m_donnees = m_dir.filePath("donnees");
    const QString fichierMotDePasse = m_dir.filePath("motdepasse");
    QFile f(fichierMotDePasse);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(motDePasse.toUtf8() + '\n');
    f.close();
    if (geteuid() == 0)
        QProcess::execute("chown", {"nobody", fichierMotDePasse});
    QString sortie;
    if (!lance("initdb", {"-D", m_donnees, "-U", "solvarin", "--auth=scram-sha-256", "--pwfile", fichierMotDePasse,
                          "-E", "UTF8", "--locale=C"},
               &sortie))
        QSKIP(qPrintable("initdb failed: " + sortie.right(300)));
    if (!lance("pg_ctl", {"-D", m_donnees, "-l", m_dir.filePath("journal"), "-w", "-t", "60", "-o",
                          QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(m_port).arg(m_dir.path()),
                          "start"},
               &sortie))
        QSKIP(qPrintable("the PostgreSQL server did not start: " + sortie.right(300)));
    m_demarre = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "administration");
        db.setHostName("127.0.0.1");
        db.setPort(m_port);
        db.setDatabaseName("postgres");
        db.setUserName("solvarin");
        db.setPassword(motDePasse);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QVERIFY(QSqlQuery(db).exec("CREATE DATABASE officine"));
        db.close();
    }
    QSqlDatabase::removeDatabase("administration");
}

void TestPostgresql::cleanupTestCase()
{
    if (m_demarre)
        lance("pg_ctl", {"-D", m_donnees, "-m", "immediate", "stop"});
}

QString TestPostgresql::dossierProgramme(const QString &nom, const QString &base)
{
    const QString dossier = m_dir.filePath(nom);
    QDir().mkpath(dossier);
    FichierINI::setRepertoireProgramme(dossier);
    FichierINI::EcrireIni("Historique", "Base", base);
    return dossier;
}

void TestPostgresql::deuxComptoirsUneBase()
{
    const QString base = QStringLiteral("postgresql://solvarin:%1@127.0.0.1:%2/officine").arg(motDePasseUrl, QString::number(m_port));
    const QString a = dossierProgramme("comptoir1", base);
    const QString b = dossierProgramme("comptoir2", base);
    const QList<std::pair<QString, ReponseEnregistree>> comptoirs{{a, reponse("3582910", Etat::Disponible)},
                                                                   {b, reponse("3400892", Etat::NonDisponible)}};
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
        QCOMPARE(lue.version(), BaseHistorique::versionSchema);
        const auto lues = lue.cherche({});
        QVERIFY(lues);
        QStringList codes;
        for (const ReponseEnregistree &r : *lues)
            codes << r.codeDemande;
        QCOMPARE(codes, (QStringList{"3400892", "3582910"}));
        const auto ruptures = lue.ruptures(0, 1);
        QVERIFY(ruptures && ruptures->size() == 1);
        QCOMPARE(ruptures->first().motifs, QStringList{"Manque rayon"});
    }
    QProcess commande;
    commande.start(QStringLiteral(SOLVARIN_BINARY_DIR "/bin/solvarin-query"), {"--historique", a, "3400892"});
    QVERIFY(commande.waitForFinished(30000));
    QCOMPARE(commande.exitCode(), 0);
    const QList<QByteArray> lignes = commande.readAllStandardOutput().split('\n');
    QCOMPARE(lignes.size(), 2);
    QVERIFY(lignes.first().contains("\tcomptoir\t1\t3400892\tNON DISPONIBLE\t"));
}

void TestPostgresql::motDePasseRefuseSansLeMontrer()
{
    dossierProgramme("refuse", QStringLiteral("postgresql://solvarin:mauvais-secret@127.0.0.1:%1/officine").arg(m_port));
    BaseHistorique base(*ParametresHistorique::lis());
    const QString erreur = base.ouvre();
    QVERIFY(!erreur.isEmpty());
    QVERIFY2(!erreur.contains("mauvais-secret"), qPrintable(erreur));
    QVERIFY(!base.parametres().description().contains("mauvais-secret"));
}

void TestPostgresql::serveurArreteEnCours()
{
    dossierProgramme("arrete", QStringLiteral("postgresql://solvarin:%1@127.0.0.1:%2/officine").arg(motDePasseUrl, QString::number(m_port)));
    Historique historique;
    QSignalSpy avertissements(&historique, &Historique::avertissement);
    historique.enregistre({reponse("3153342", Etat::Disponible)});
    historique.attend();
    QCoreApplication::processEvents();
    QVERIFY(avertissements.isEmpty());
    QVERIFY(lance("pg_ctl", {"-D", m_donnees, "-m", "fast", "-w", "stop"}));
    m_demarre = false;
    for (int i = 0; i < 3; ++i)
        historique.enregistre({reponse("3153342", Etat::Disponible)});
    historique.attend();
    QTRY_COMPARE(avertissements.size(), 1);
    const QString message = avertissements.first().first().toString();
    QVERIFY2(message.startsWith("Historique indisponible : "), qPrintable(message));
    QVERIFY(!message.contains(motDePasse));
}

QTEST_GUILESS_MAIN(TestPostgresql)
#include "tst_postgresql.moc"
