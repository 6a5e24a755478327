// The exchange against the servers and proxies that stand between a pharmacy and its wholesaler:
// nginx in front of the simulated wholesaler, squid with Debian's access rules, both real.
#include "bancechange.h"
#include "serveurreel.h"
#include "simulateur.h"

#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

using namespace std::chrono_literals;

using Reglages = QMap<QString, QString>;

namespace {

const QString certificatRefuse = QStringLiteral("Certificat du répartiteur refusé : ");
// The nginx login's password holds what a URL must percent-encode.
const QString motDePasse = QStringLiteral("p@ss/mot de passe");

// "<login>" for squid's login rules in its configuration.
QString regleLogin(const QString &dossier)
{
    return QStringLiteral("auth_param basic program /usr/lib/squid/basic_ncsa_auth %1/passwd\n"
                          "auth_param basic realm Solvarin\n"
                          "acl connectes proxy_auth REQUIRED\n"
                          "http_access deny !connectes")
        .arg(dossier);
}

// The text with each name of a port replaced by its number.
QString ports(QString texte, const QMap<QString, quint16> &numeros)
{
    for (auto it = numeros.cbegin(); it != numeros.cend(); ++it)
        texte.replace(it.key(), QString::number(it.value()));
    return texte;
}

// A password file line "user:hash" as nginx and squid read it.
QString ecritMotDePasse(const QString &fichier, const QString &utilisateur, const QString &secret)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("passwd"), QStringLiteral("-1"), secret});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QStringLiteral("openssl passwd failed");
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + fichier;
    f.write(utilisateur.toUtf8() + ':' + p.readAllStandardOutput());
    return {};
}

// A proxy that opens every tunnel asked of it, as a company proxy allowing the wholesaler's port does.
class Tunnel : public QObject {
public:
    Tunnel()
    {
        connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_serveur.nextPendingConnection())
                ouvre(client);
        });
        m_serveur.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_serveur.serverPort(); }
    QByteArray demande; // the CONNECT request received

private:
    void ouvre(QTcpSocket *client)
    {
        client->setParent(this);
        auto *cible = new QTcpSocket(this);
        connect(client, &QTcpSocket::readyRead, this, [this, client, cible] {
            if (cible->state() == QAbstractSocket::ConnectedState) {
                cible->write(client->readAll());
                return;
            }
            demande += client->readAll();
            if (!demande.endsWith("\r\n\r\n"))
                return;
            const QByteArray adresse = demande.split(' ').value(1);
            cible->connectToHost(QHostAddress::LocalHost,
                                 adresse.mid(adresse.lastIndexOf(':') + 1).toUShort());
        });
        connect(cible, &QTcpSocket::connected, client,
                [client] { client->write("HTTP/1.1 200 Connection established\r\n\r\n"); });
        connect(cible, &QTcpSocket::readyRead, client, [client, cible] { client->write(cible->readAll()); });
    }

    QTcpServer m_serveur;
};

} // namespace

class TestInterop : public BancEchange {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_sim.ecoute());
        m_raisonCertificats = certificatsEssai(m_nginx.dossier());
        if (m_raisonCertificats.isEmpty() &&
            !m_simTls.chiffre(m_nginx.fichier(QStringLiteral("serveur.pem")),
                              m_nginx.fichier(QStringLiteral("serveur.key"))))
            m_raisonCertificats = QStringLiteral("the simulator cannot read the test certificate");
        if (m_raisonCertificats.isEmpty())
            QVERIFY(m_simTls.ecoute());
        m_raisonNginx = m_raisonCertificats;
        if (m_raisonNginx.isEmpty())
            m_raisonNginx = ecritMotDePasse(m_nginx.fichier(QStringLiteral("htpasswd")),
                                            QStringLiteral("officine"), motDePasse);
        if (!m_raisonNginx.isEmpty())
            return;
        QDir(m_nginx.dossier()).mkdir(QStringLiteral("tmp"));
        m_portNginx = portLibre();
        m_portNginxTls = portLibre();
        m_raisonNginx = m_nginx.demarre(QStringLiteral("nginx"),
                                        {"-e", m_nginx.fichier("error.log"), "-p", m_nginx.dossier(), "-c",
                                         m_nginx.fichier("nginx.conf"), "-g", "daemon off;"},
                                        QStringLiteral("nginx.conf"),
                                        {{"PORT", QString::number(m_portNginx)},
                                         {"PORT_TLS", QString::number(m_portNginxTls)},
                                         {"SIM", QString::number(m_sim.port())}},
                                        QStringLiteral("user nobody nogroup;"), m_portNginx);
    }

    void init()
    {
        prepare();
        m_module->setDelaiAttente(5s); // only a failure waits that long
    }

    void cleanup() { libere(); }

    void nginx_data()
    {
        QTest::addColumn<QString>("url"); // PORT_NGINX its plain port, PORT_TLS its TLS one
        QTest::addColumn<Reglages>("reglages");
        QTest::addColumn<int>("chunks"); // the simulator's chunk size, 0 for a length
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<bool>("transmis"); // the request reaches the wholesaler
        const Reglages aucun;
        const Reglages autorite{{"CertificatsAC", "ac.pem"}};
        QTest::newRow("re-chunked by nginx")
            << "http://127.0.0.1:PORT_NGINX/pml" << aucun << 100 << QString() << true;
        QTest::newRow("login, percent-encoded password")
            << "http://officine:p%40ss%2Fmot%20de%20passe@127.0.0.1:PORT_NGINX/officine/" << aucun << 0
            << QString() << true;
        // Written as it is, its "/" ends the address's host part.
        QTest::newRow("login, password as written")
            << "http://officine:" + motDePasse + "@127.0.0.1:PORT_NGINX/officine/" << aucun << 0
            << urlAVerifier << false;
        QTest::newRow("login, wrong password") << "http://officine:p%40ss@127.0.0.1:PORT_NGINX/officine/"
                                               << aucun << 0 << httpIncorrect << false;
        QTest::newRow("503 maintenance")
            << "http://127.0.0.1:PORT_NGINX/maintenance" << aucun << 0
            << QStringLiteral("Retour HTTP incorrect : 503 Service Temporarily Unavailable") << false;
        QTest::newRow("HTML page with 200, kept alive")
            << "http://127.0.0.1:PORT_NGINX/accueil" << aucun << 0 << nonConforme << false;
        QTest::newRow("prefixed envelope, kept alive")
            << "http://127.0.0.1:PORT_NGINX/prefixe" << aucun << 0
            << QStringLiteral("Retour : Erreur prefixe lu") << false;
        QTest::newRow("HTTPS, test authority named")
            << "https://127.0.0.1:PORT_TLS/pml" << autorite << 0 << QString() << true;
        QTest::newRow("HTTPS, authority unknown")
            << "https://127.0.0.1:PORT_TLS/pml" << aucun << 0 << certificatRefuse << false;
        QTest::newRow("HTTPS, another host name")
            << "https://localhost:PORT_TLS/pml" << autorite << 0 << certificatRefuse << false;
        QTest::newRow("HTTPS, authority file unreadable")
            << "https://127.0.0.1:PORT_TLS/pml" << Reglages{{"CertificatsAC", "absent.pem"}} << 0
            << QStringLiteral("Paramètre invalide : CertificatsAC") << false;
    }

    void nginx()
    {
        QFETCH(QString, url);
        QFETCH(Reglages, reglages);
        QFETCH(int, chunks);
        QFETCH(QString, attendu);
        QFETCH(bool, transmis);
        if (!m_raisonNginx.isEmpty())
            QSKIP(qPrintable(m_raisonNginx));
        if (reglages.contains(QStringLiteral("CertificatsAC")))
            QVERIFY(QFile::copy(m_nginx.fichier(QStringLiteral("ac.pem")), chemin(QStringLiteral("ac.pem"))));
        m_sim.options().tailleChunk = chunks;
        const QByteArray avant = m_sim.dernierRecu();
        const int connexions = m_sim.connexions();
        verifie(ports(url, {{"PORT_TLS", m_portNginxTls}, {"PORT_NGINX", m_portNginx}}), reglages, attendu);
        if (!transmis)
            QVERIFY(m_sim.connexions() == connexions && m_sim.dernierRecu() == avant);
    }

    // Upstream connections kept alive: the next query goes over the same one, and is answered.
    void amontGarde()
    {
        if (!m_raisonNginx.isEmpty())
            QSKIP(qPrintable(m_raisonNginx));
        m_sim.options().tailleChunk = 0;
        verifie(QStringLiteral("http://127.0.0.1:%1/pml").arg(m_portNginx), {}, {});
        const int connexions = m_sim.connexions();
        for (int i = 0; i < 2; ++i) {
            m_zone->preparePourRequete();
            verifie(QStringLiteral("http://127.0.0.1:%1/pml").arg(m_portNginx), {}, {});
        }
        QCOMPARE(m_sim.connexions(), connexions);
    }

    void squid_data()
    {
        QTest::addColumn<bool>("login");    // squid asks for one
        QTest::addColumn<QString>("proxy"); // PORT_SQUID its port
        QTest::addColumn<QString>("url");   // PORT_SIM the simulator's plain port, PORT_TLS_SIM its TLS one
        QTest::addColumn<QString>("attendu");
        const QString refus = QStringLiteral("Le proxy a refusé la requête : ");
        const QString sim = QStringLiteral("http://127.0.0.1:PORT_SIM/pml");
        QTest::newRow("plain HTTP forwarded") << false << "http://127.0.0.1:PORT_SQUID" << sim << QString();
        QTest::newRow("CONNECT to another port than 443")
            << false << "127.0.0.1:PORT_SQUID"
            << "https://127.0.0.1:PORT_TLS_SIM/pml" << refus + "403 Forbidden";
        QTest::newRow("login missing")
            << true << "http://127.0.0.1:PORT_SQUID" << sim << refus + "407 Proxy Authentication Required";
        QTest::newRow("login, percent-encoded")
            << true << "http://pharma:m%40t@127.0.0.1:PORT_SQUID" << sim << QString();
        QTest::newRow("none asked for") << false << "aucun" << sim << QString();
    }

    void squid()
    {
        QFETCH(bool, login);
        QFETCH(QString, proxy);
        QFETCH(QString, url);
        QFETCH(QString, attendu);
        if (!squidDemarre(login))
            QSKIP(qPrintable(m_raisonsSquid[login]));
        if (url.startsWith(QLatin1String("https")) && !m_raisonCertificats.isEmpty())
            QSKIP(qPrintable(m_raisonCertificats));
        m_sim.options().tailleChunk = 0;
        const quint16 portSquid = m_portsSquid[login];
        verifie(ports(url, {{"PORT_TLS_SIM", m_simTls.port()}, {"PORT_SIM", m_sim.port()}}),
                {{QStringLiteral("Proxy"), ports(proxy, {{"PORT_SQUID", portSquid}})}}, attendu);
    }

    // Through a proxy that allows the tunnel, the certificate is the wholesaler's and is verified as such.
    void tunnelChiffre()
    {
        if (!m_raisonCertificats.isEmpty())
            QSKIP(qPrintable(m_raisonCertificats));
        Tunnel tunnel;
        QVERIFY(QFile::copy(m_nginx.fichier(QStringLiteral("ac.pem")), chemin(QStringLiteral("ac.pem"))));
        verifie(QStringLiteral("https://127.0.0.1:%1/pml").arg(m_simTls.port()),
                {{"Proxy", QStringLiteral("http://moi:m%40t@127.0.0.1:%1").arg(tunnel.port())},
                 {"CertificatsAC", "ac.pem"}},
                {});
        QCOMPARE(tunnel.demande, "CONNECT 127.0.0.1:" + QByteArray::number(m_simTls.port()) +
                                     " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_simTls.port()) +
                                     "\r\nProxy-Authorization: Basic " + QByteArray("moi:m@t").toBase64() +
                                     "\r\n\r\n");
    }

private:
    // The account at that URL, with the extra settings; the result area is compared with `attendu`
    // (the simulator's answer when empty; a message ending with ": " is compared as a prefix).
    void verifie(const QString &url, const Reglages &reglages, const QString &attendu)
    {
        compte(1, url, 80, QStringLiteral("4083"));
        for (auto it = reglages.cbegin(); it != reglages.cend(); ++it)
            regle(it.key(), it.value());
        lance();
        if (attendu.isEmpty()) {
            QCOMPARE(m_zone->lignes().join(u'\n'), doliprane.join(u'\n'));
        } else if (attendu.endsWith(QLatin1String(": "))) {
            const QStringList lignes = m_zone->lignes();
            QCOMPARE(lignes.size(), 2);
            const QString debut = erreur(attendu).first();
            QVERIFY2(lignes.first().startsWith(debut) && lignes.first().size() > debut.size(),
                     qPrintable(lignes.first()));
        } else {
            QCOMPARE(m_zone->lignes(), erreur(attendu));
        }
    }
    // The squid of that kind, started at its first use.
    ServeurReel *squidDemarre(bool login)
    {
        std::unique_ptr<ServeurReel> &squid = m_squids[login];
        if (!squid) {
            squid = std::make_unique<ServeurReel>();
            QString &raison = m_raisonsSquid[login];
            if (login)
                raison = ecritMotDePasse(squid->fichier(QStringLiteral("passwd")), QStringLiteral("pharma"),
                                         QStringLiteral("m@t"));
            m_portsSquid[login] = portLibre();
            if (raison.isEmpty())
                raison = squid->demarre(QStringLiteral("squid"), {"-N", "-f", squid->fichier("squid.conf")},
                                        QStringLiteral("squid.conf"),
                                        {{"PORT", QString::number(m_portsSquid[login])},
                                         {"LOGIN", login ? regleLogin(squid->dossier()) : QString()}},
                                        QStringLiteral("cache_effective_user nobody"), m_portsSquid[login]);
        }
        return m_raisonsSquid[login].isEmpty() ? squid.get() : nullptr;
    }

    SimulateurPharmaML m_sim;
    SimulateurPharmaML m_simTls;
    ServeurReel m_nginx;
    QString m_raisonNginx; // why nginx does not run, or empty
    QString m_raisonCertificats;
    quint16 m_portNginx = 0;
    quint16 m_portNginxTls = 0;
    std::unique_ptr<ServeurReel> m_squids[2];
    QString m_raisonsSquid[2];
    quint16 m_portsSquid[2] = {0, 0};
};

QTEST_GUILESS_MAIN(TestInterop)
#include "tst_interop.moc"
