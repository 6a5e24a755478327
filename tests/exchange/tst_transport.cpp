// Whole exchanges over loopback: with the simulated wholesaler, and with peers, addresses and files that
// fail. Every failure ends with a defined message, as soon as it shows, and nothing of the reply is kept once
// it has ended.
#include "bancechange.h"
#include "simulateur.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <functional>

using namespace std::chrono_literals;

namespace {

const QString interrompue = QStringLiteral("Connexion interrompue par le répartiteur !");

const QByteArray entetes = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=UTF-8\r\n\r\n";
const QByteArray entetesChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// The shortest reply that shows something: a wholesaler error naming `detail`.
QByteArray enveloppeErreur(const QByteArray &detail)
{
    return "<CSRP_ENVELOPPE><ERREUR Detail=\"" + detail + "\"/></CSRP_ENVELOPPE>";
}

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// What a misbehaving wholesaler does once the request has arrived whole.
using Script = std::function<void(QTcpSocket *)>;

// A wholesaler on 127.0.0.1 that plays a script instead of answering. It runs on the test's thread, inside
// the exchange's wait, as any peer's events do.
class PairScripte : public QObject {
public:
    explicit PairScripte(Script script) : m_script(std::move(script))
    {
        connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *c = m_serveur.nextPendingConnection()) {
                ++connexions;
                c->setParent(this);
                connect(c, &QTcpSocket::readyRead, this, [this, c] {
                    recu += c->readAll();
                    if (!m_joue && recu.endsWith("</CSRP_ENVELOPPE>\r\n")) {
                        m_joue = true;
                        m_script(c);
                    }
                });
            }
        });
        if (!m_serveur.listen(QHostAddress::LocalHost))
            qFatal("cannot listen on the loopback");
    }
    quint16 port() const { return m_serveur.serverPort(); }
    int connexions = 0;
    QByteArray recu;

private:
    QTcpServer m_serveur;
    Script m_script;
    bool m_joue = false;
};

// Sends the bytes, with the peer's own port in place of PORT, and keeps the connection open.
Script envoie(QByteArray octets)
{
    return [octets](QTcpSocket *c) {
        c->write(QByteArray(octets).replace("PORT", QByteArray::number(c->localPort())));
    };
}

// Sends the bytes, then ends the connection: with a FIN, or with a reset (RST).
Script puisFerme(QByteArray octets, bool reset)
{
    return [octets, reset](QTcpSocket *c) {
        c->write(octets);
        c->flush();
        QTimer::singleShot(100ms, c, [c, reset] {
            if (reset) {
                // No linger: closing drops the connection with a reset instead of a FIN.
                const linger sansAttente{1, 0};
                setsockopt(c->socketDescriptor(), SOL_SOCKET, SO_LINGER,
                           reinterpret_cast<const char *>(&sansAttente), sizeof sansAttente);
                c->abort();
            } else {
                c->disconnectFromHost();
            }
        });
    };
}

} // namespace

Q_DECLARE_METATYPE(Script)

class TestTransport : public BancEchange {
    Q_OBJECT
private slots:
    void init()
    {
        prepare();
        m_sim = std::make_unique<SimulateurPharmaML>();
        QVERIFY(m_sim->ecoute());
        compte(1, QStringLiteral("http://127.0.0.1/pharmaml/info.php"), m_sim->port());
        m_module->setDelaiAttente(5s); // only failures wait that long
    }
    void cleanup()
    {
        libere();
        m_sim.reset();
        m_pair.reset();
    }

    // The request as the wholesaler receives it, every byte, in one send: a value with an accent travels as
    // UTF-8, counted in bytes, signed over those bytes. Each request replaces the trace of the one before.
    // The reply comes chunked, in pieces, slowly: a call made while it is awaited is ignored.
    void requeteOctetParOctet()
    {
        lance(QStringLiteral("3153342"));
        compte(1, QStringLiteral("http://officine:s3cr3t@127.0.0.1/pml"), m_sim->port());
        m_compte.adrRepart = QStringLiteral("Répartiteur Sud-Ouest");
        m_zone->preparePourRequete();
        OptionsSimulateur &o = m_sim->options();
        o.tailleChunk = 43;
        o.morceau = 100;
        o.delaiMs = 30;
        QTimer::singleShot(40, this, [this] { lance(QStringLiteral("3153342")); });
        lance();
        QCOMPARE(m_zone->lignes(), doliprane);
        QCOMPARE(m_sim->connexions(), 2);
        QVERIFY(m_module->echange().assembleur().chunked());
        const QByteArray corps = requete().requeteXML().toUtf8();
        QVERIFY(corps.contains("Adresse=\"R\xC3\xA9partiteur Sud-Ouest\""));
        const QByteArray attendu =
            "POST /pml HTTP/1.1\r\nContent-Type: text/xml; charset=\"utf-8\"\r\nContent-pharmaML: " +
            requete().empreinteRequete().toLatin1() +
            "\r\nAuthorization: Basic b2ZmaWNpbmU6czNjcjN0\r\nHost: 127.0.0.1\r\nContent-Length: " +
            QByteArray::number(corps.size()) + "\r\n\r\n" + corps + "\r\n";
        QTRY_COMPARE(m_sim->dernierRecu(), attendu);
        QCOMPARE(contenu(chemin(QStringLiteral("Trace.xml"))), corps + "\r\n");
    }
    void compte2()
    {
        compte(2, QStringLiteral("http://127.0.0.1/pml2"), m_sim->port());
        ZoneTexte zone(2);
        zone.preparePourRequete();
        ModPharmaML module(zone);
        module.PML_EnvoieUneRequete(QStringLiteral("3582910,1"), m_compte);
        QCOMPARE(zone.lignes().join(u'\n'), doliprane.join(u'\n').replace("(1)", "(2)"));
        QVERIFY(m_sim->dernierRecu().startsWith("POST /pml2 HTTP/1.1\r\n"));
    }
    void traceImpossibleNArretePasLEnvoi()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Trace.xml")));
        QSignalSpy incidents(&m_module->echange(), &EchangeInfoProduit::incident);
        lance();
        QCOMPARE(incidents.value(0).value(0).toString(),
                 QStringLiteral("PML_CreerFichier Error : Path/File access error\r75"));
        QCOMPARE(m_zone->lignes(), doliprane);
    }
    void rienNEstEnvoye_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("valeur"); // a null one: the key is absent
        QTest::addColumn<QString>("message");
        // A key the schema refuses where the request carries it: "invalid" with its name.
        const auto invalide = [](const char *nom, const QString &cle, const QString &valeur) {
            QTest::newRow(nom) << cle << valeur << QStringLiteral("Paramètre invalide : ") + cle;
        };
        QTest::newRow("URL absent") << "URLRepart1" << QString() << urlAVerifier;
        QTest::newRow("URL with nothing after the @") << "URLRepart1"
                                                      << "http://nom@/pml" << urlAVerifier;
        invalide("control character in the wholesaler's code", "IdRepart1", QStringLiteral("1\u001f2"));
        invalide("wholesaler's code of one character", "IdRepart1", "1");
        // The key goes in no XML, only into the credential: the character check alone refuses it.
        invalide("control character in the key", "ClefCli1", QStringLiteral("40\u001f83"));
        invalide("client number of 21 characters", "NumeroCli1", QString(21, u'9'));
        invalide("blank inside the branch code", "CodeRepart1", "0 4");
        invalide("wholesaler's address empty", "AdrRepart1", "");
        invalide("pharmacy name empty", "AdrPharmacie", "");
        invalide("proxy not an HTTP one", "Proxy", "socks5://127.0.0.1:1080");
        QTest::newRow("proxy that does not answer") << "Proxy"
                                                    << "http://127.0.0.1:PORT_FERME"
                                                    << "Le proxy ne répond pas à l'adresse indiquée !";
    }
    void rienNEstEnvoye()
    {
        QFETCH(QString, cle);
        QFETCH(QString, valeur);
        QFETCH(QString, message);
        const AdresseInjoignable ferme(QStringLiteral("refused"));
        regle(cle, valeur.replace(QLatin1String("PORT_FERME"), QString::number(ferme.port)));
        lance();
        QCOMPARE(m_zone->lignes(), erreur(message));
        QTest::qWait(20);
        QCOMPARE(m_sim->connexions(), 0);
        QVERIFY(!QFile::exists(chemin(QStringLiteral("Trace.xml"))));
    }
    void port_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("message"); // none: the simulator answers
        const QString simple = QStringLiteral("http://127.0.0.1/pml"),
                      avecPort = QStringLiteral("http://127.0.0.1:%1/pml");
        QTest::newRow("blanks around") << simple << " %1 " << QString();
        // The URL's own port wins; the key is not even read.
        QTest::newRow("written in the URL") << avecPort << "http" << QString();
        QTest::newRow("not a number") << simple << "http"
                                      << "PML_EnvoieUneRequete : Type mismatch (13)";
        QTest::newRow("beyond TCP's range") << simple << "70000"
                                            << "PML_EnvoieUneRequete : Invalid property value (380)";
    }
    void port()
    {
        QFETCH(QString, url);
        QFETCH(QString, valeur);
        QFETCH(QString, message);
        const QString port = QString::number(m_sim->port());
        m_compte.urlRepart = url.replace(QStringLiteral("%1"), port);
        m_compte.portRepart = valeur.replace(QStringLiteral("%1"), port);
        lance();
        QCOMPARE(m_zone->lignes(), message.isNull() ? doliprane : erreur(message));
        QCOMPARE(m_sim->connexions(), int(message.isNull()));
    }
    // Without a port anywhere, port 80: the request that an HTTP proxy receives names it, and a proxy that
    // never answers is reported as the wait's end.
    void portParDefaut()
    {
        m_pair = std::make_unique<PairScripte>([](QTcpSocket *) {});
        m_compte.proxy = QStringLiteral("http://127.0.0.1:%1").arg(m_pair->port());
        m_compte.urlRepart = QStringLiteral("http://pml.exemple.fr/pml");
        m_compte.portRepart.reset();
        m_module->setDelaiAttente(300ms);
        lance();
        QVERIFY2(m_pair->recu.startsWith("POST http://pml.exemple.fr/pml HTTP/1.1\r\n"),
                 m_pair->recu.constData());
        QCOMPARE(m_zone->lignes(), erreur(delaiDepasse));
    }
    void secours_data()
    {
        QTest::addColumn<QString>("principale"); // how the main address fails
        QTest::addColumn<QString>("secours");    // none, refused, or the simulator
        QTest::addColumn<QStringList>("attendu");
        QStringList parLeSecours = doliprane;
        parLeSecours[1] += QStringLiteral("\\r\\n(adresse de secours)");
        for (const char *genre : {"refused", "unknown host", "unreachable", "connect time-out"})
            QTest::newRow(genre) << genre << "none" << erreur(injoignable);
        for (const char *genre : {"refused", "unknown host", "connect time-out"})
            QTest::newRow(qPrintable(QStringLiteral("%1, backup").arg(genre)))
                << genre << "sim" << parLeSecours;
        QTest::newRow("refused, and so is the backup") << "refused"
                                                       << "refused" << erreur(injoignable);
        // The main address may have received the request: it is never sent twice.
        QTest::newRow("HTTP 401") << "401"
                                  << "sim" << erreur(httpIncorrect);
        QTest::newRow("no reply in time") << "silent"
                                          << "sim" << erreur(delaiDepasse);
    }
    // Nothing could be sent: said as soon as the socket knows it, or at the connection's own limit, long
    // before the reply's. The backup address then gets the very request the main one could not, and only when
    // nothing reached the main one.
    void secours()
    {
        QFETCH(QString, principale);
        QFETCH(QString, secours);
        QFETCH(QStringList, attendu);
        SimulateurPharmaML principal;
        std::unique_ptr<AdresseInjoignable> inaccessible;
        const bool joint = principale == QLatin1String("401") || principale == QLatin1String("silent");
        if (joint) {
            QVERIFY(principal.ecoute());
            principal.options().reponse = OptionsSimulateur::Reponse::Refus401;
            principal.options().delaiMs = principale == QLatin1String("silent") ? 2000 : 0;
            m_compte.portRepart = QString::number(principal.port());
        } else {
            inaccessible = std::make_unique<AdresseInjoignable>(principale);
            m_compte.urlRepart = QStringLiteral("http://%1/pml").arg(inaccessible->hote);
            m_compte.portRepart = QString::number(inaccessible->port);
        }
        const AdresseInjoignable arrete(QStringLiteral("refused"));
        if (secours != QLatin1String("none"))
            m_compte.urlSecours = QStringLiteral("http://127.0.0.1:%1/secours")
                                      .arg(secours == QLatin1String("refused") ? arrete.port : m_sim->port());
        m_module->echange().setDelaiConnexion(300ms);
        m_module->setDelaiAttente(principale == QLatin1String("silent") ? 300ms : 20s);
        lance();
        QCOMPARE(m_zone->lignes(), attendu);
        QVERIFY(!m_module->echange().enCours());
        const bool secoursAppele = attendu.size() == 3;
        QCOMPARE(m_sim->connexions(), int(secoursAppele));
        QCOMPARE(QFile::exists(chemin(QStringLiteral("Trace.xml"))), joint || secoursAppele);
        if (!secoursAppele)
            return;
        // Same body, same credential; the Host header names the backup's host alone.
        const QByteArray corps = requete().requeteXML().toUtf8();
        QTRY_VERIFY(m_sim->dernierRecu().endsWith("\r\n\r\n" + corps + "\r\n"));
        QVERIFY(m_sim->dernierRecu().startsWith("POST /secours HTTP/1.1\r\n"));
        QVERIFY(m_sim->dernierRecu().contains(
            "\r\nContent-pharmaML: " + requete().empreinteRequete().toLatin1() + "\r\n"));
        QVERIFY(m_sim->dernierRecu().contains("\r\nHost: 127.0.0.1\r\n"));
        QCOMPARE(contenu(chemin(QStringLiteral("Trace.xml"))), corps + "\r\n");
        // The next query, which sends nothing, owes nothing to this one.
        m_compte.numeroCli = QStringLiteral("\x01");
        m_zone->preparePourRequete();
        lance();
        QCOMPARE(m_zone->lignes().mid(1),
                 erreur("Paramètre invalide : NumeroCli1")); // after the designation
    }
    void repliqueInachevee_data()
    {
        QTest::addColumn<bool>("sansFin");
        QTest::addColumn<int>("morceau");
        QTest::addColumn<bool>("deluge");
        QTest::addColumn<QString>("message");
        QTest::newRow("no end tag, the connection left open") << true << 0 << false << delaiDepasse;
        // The limit counts from the start of the exchange, not from the last byte received.
        QTest::newRow("bytes still coming at the limit") << false << 300 << false << delaiDepasse;
        QTest::newRow("flood") << false << 0 << true << nonConforme;
    }
    // A reply that never completes waits out its limit; one that floods is given up past its size limit. What
    // the reply left then must not lead the next one.
    void repliqueInachevee()
    {
        QFETCH(bool, sansFin);
        QFETCH(int, morceau);
        QFETCH(bool, deluge);
        QFETCH(QString, message);
        OptionsSimulateur &o = m_sim->options();
        o.sansFin = sansFin;
        o.morceau = morceau;
        o.delaiMs = morceau > 0 ? 100 : 0;
        o.deluge = deluge;
        m_module->setDelaiAttente(deluge ? 20s : 300ms);
        QElapsedTimer chrono;
        chrono.start();
        lance();
        QCOMPARE(m_zone->lignes(), erreur(message));
        QVERIFY(deluge || chrono.elapsed() >= 300);
        QVERIFY(m_module->echange().retourXML().isEmpty());
        QCOMPARE(m_module->echange().assembleur().recu().startsWith("HTTP/1.1 200 OK\r\n"), !deluge);
        o = OptionsSimulateur();
        m_zone->preparePourRequete();
        lance();
        QCOMPARE(m_zone->lignes(), doliprane);
        QCOMPARE(m_sim->connexions(), 2);
    }
    void moduleDetruitPendantLAttente()
    {
        m_sim->options().delaiMs = 100;
        QTimer::singleShot(30, this, [this] { m_module.reset(); });
        lance();
        QVERIFY(!m_module);
        QTest::qWait(200); // the reply arriving now finds nobody to hand it to
        QVERIFY(m_zone->lignes().isEmpty());
    }

    void repliques_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<int>("delai");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("recu"); // what is kept of the reply: a part of this, or nothing
        const auto ligne = [](const char *nom, const Script &script, int delai, const QString &message,
                              const QByteArray &recu = {}) {
            QTest::newRow(nom) << script << delai << message << recu;
        };
        const QByteArray e = enveloppeErreur("x");
        // A close or a reset by the peer ends the exchange at once: before the announced length, it is cut...
        const QByteArray moitie =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(e.size()) + "\r\n\r\n" + e.left(20);
        ligne("peer closes before the end tag", puisFerme(moitie, false), 20000, interrompue, moitie);
        ligne("reset in the middle of the reply", puisFerme(moitie, true), 20000, interrompue, moitie);
        // ... without a length, the close ends the reply, which is then read for what it is.
        ligne("maintenance page ended by the close",
              puisFerme(entetes + "<html><p>Maintenance</html>", false), 20000, nonConforme);
        const QString utf16 =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + QString::fromLatin1(e);
        ligne("UTF-16 ended by the close",
              puisFerme(entetes + QByteArray("\xff\xfe") +
                            QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2),
                        false),
              20000, QStringLiteral("Retour : Erreur x"));
        // A page whose length is given is complete at its end, whatever it holds.
        const QByteArray page = "<html><p>Maintenance</p></html>";
        ligne("maintenance page kept alive",
              envoie("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n\r\n" +
                     page),
              20000, nonConforme);
        // A peer that goes silent leaves it to its time limit, and no sooner.
        const QByteArray ssh = "SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n";
        ligne("non-HTTP answer, left open", envoie(ssh), 400, delaiDepasse, ssh);
        // Refused as soon as it shows itself unusable: any status but 200, named for what it is; only a
        // refusal sends the pharmacist to the key...
        ligne("HTTP 500 holding an envelope, chunked",
              envoie("HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: chunked\r\n\r\n" +
                     QByteArray::number(e.size(), 16) + "\r\n" + e + "\r\n0\r\n\r\n"),
              20000, QStringLiteral("Retour HTTP incorrect : 500 Internal Server Error"));
        ligne("mail server greeting", envoie("220 mail.exemple.fr ESMTP Postfix\r\n\r\n"), 20000,
              QStringLiteral("Retour HTTP incorrect : 220 mail.exemple.fr ESMTP Postfix"));
        for (const QByteArray &statut :
             {QByteArray("401 Unauthorized"), QByteArray("403 Forbidden"),
              QByteArray("503 Service Temporarily Unavailable"), QByteArray("404")}) {
            const bool clef = statut.startsWith("401") || statut.startsWith("403");
            QTest::newRow("HTTP " + statut)
                << envoie("HTTP/1.1 " + statut + "\r\nContent-Length: 0\r\n\r\n") << 20000
                << (clef ? httpIncorrect
                         : QStringLiteral("Retour HTTP incorrect : ") + QString::fromLatin1(statut))
                << QByteArray();
        }
        // ... framing that breaks before the end tag, so the reply can never be read...
        ligne("chunk size not hexadecimal", envoie(entetesChunked + "zz\r\n" + e + "\r\n0\r\n\r\n"), 20000,
              nonConforme);
        ligne("chunk size line without end", envoie(entetesChunked + QByteArray(9000, '1') + e), 20000,
              nonConforme);
        // ... an entity bomb.
        QByteArray dtd = "<!DOCTYPE CSRP_ENVELOPPE [<!ENTITY e0 \"hahahahahaha\">";
        for (int i = 1; i <= 10; ++i)
            dtd += "<!ENTITY e" + QByteArray::number(i) + " \"" +
                   ("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
        ligne("entity bomb",
              envoie(entetes + "<?xml version=\"1.0\"?>" + dtd + "]>" + enveloppeErreur("&e10;")), 20000,
              nonConforme);
        // A reply that points outside itself, here back at the peer, is never followed.
        const QByteArray url = "http://127.0.0.1:PORT/";
        const auto renvoie = [&](const char *nom, const QByteArray &prologue, const QByteArray &contenu,
                                 const QString &message) {
            ligne(nom,
                  envoie(entetes + "<?xml version=\"1.0\"?>" + prologue + "<CSRP_ENVELOPPE>" + contenu +
                         "<ERREUR Detail=\"x\"/></CSRP_ENVELOPPE>"),
                  20000, message);
        };
        renvoie("external DTD", "<!DOCTYPE CSRP_ENVELOPPE SYSTEM \"" + url + "csrp.dtd\">", {}, nonConforme);
        renvoie("external entity", "<!DOCTYPE CSRP_ENVELOPPE [<!ENTITY e SYSTEM \"" + url + "e.xml\">]>",
                "&e;", nonConforme);
        renvoie("external parameter entity",
                "<!DOCTYPE CSRP_ENVELOPPE [<!ENTITY % p SYSTEM \"" + url + "p.dtd\"> %p;]>", {}, nonConforme);
        renvoie("inclusion and style sheet", "<?xml-stylesheet type=\"text/xsl\" href=\"" + url + "s.xsl\"?>",
                "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + url + "i.xml\"/>",
                QStringLiteral("Retour : Erreur x"));
    }
    void repliques()
    {
        QFETCH(Script, script);
        QFETCH(int, delai);
        QFETCH(QString, message);
        QFETCH(QByteArray, recu);
        const qint64 duree = echange(script, std::chrono::milliseconds(delai));
        QCOMPARE(m_zone->lignes(), erreur(message));
        QVERIFY2(message == delaiDepasse ? duree >= delai : duree < delai,
                 qPrintable(QString::number(duree)));
        const EchangeInfoProduit &e = m_module->echange();
        QCOMPARE(e.assembleur().recu().isEmpty(), recu.isEmpty());
        QVERIFY(recu.startsWith(e.assembleur().recu()));
        if (message != nonConforme)
            QCOMPARE(e.retourXML().isEmpty(), !message.startsWith(QLatin1String("Retour :")));
        QVERIFY(!e.enCours());
        QCOMPARE(m_module->echange().findChild<QTcpSocket *>()->state(), QAbstractSocket::UnconnectedState);
        QTest::qWait(50); // time for a connection that should not come
        QCOMPARE(m_pair->connexions, 1);
    }
    // Only a line about the code asked (or its CIP7/CIP13 counterpart) is its answer.
    void reponsePourUnAutreProduit_data()
    {
        QTest::addColumn<QString>("cip");
        QTest::addColumn<QByteArrayList>("codes"); // the codes of the reply's lines, each available
        QTest::addColumn<QStringList>("ecran");
        const QStringList disponible{QStringLiteral("LabRetour(0)\t#000000\tP"),
                                     QStringLiteral("LabRetour(1)\t#000000\t"),
                                     QStringLiteral("txtInfos(1)\t#00FF00\t\\r\\nDISPONIBLE")};
        const auto autre = [](const QString &code) {
            // Nor its designation: the general label stays as the query left it.
            return QStringList{
                QStringLiteral("LabRetour(1)\t#000000\t"),
                QStringLiteral("txtInfos(1)\t#FF0000\t\\r\\nRéponse pour un autre produit : ") + code};
        };
        QTest::newRow("a CIP7 answered by its CIP13")
            << "3582910" << QByteArrayList{"3400935829108"} << disponible;
        QTest::newRow("a CIP13 answered by its CIP7")
            << "3400935829108" << QByteArrayList{"3582910"} << disponible;
        QTest::newRow("another product") << "3582910" << QByteArrayList{"2756339"} << autre("2756339");
        QTest::newRow("a CIP13 with another check digit")
            << "3582910" << QByteArrayList{"3400935829107"} << autre("3400935829107");
        QTest::newRow("no code") << "3582910" << QByteArrayList{""} << autre("");
        QTest::newRow("the answer among others")
            << "3582910" << QByteArrayList{"2756339", "3582910", "3153342"} << disponible;
    }
    void reponsePourUnAutreProduit()
    {
        QFETCH(QString, cip);
        QFETCH(QByteArrayList, codes);
        QFETCH(QStringList, ecran);
        QByteArray lignes;
        for (const QByteArray &code : codes)
            lignes +=
                "<LIGNE Num_Ligne=\"1\" Code_Produit=\"" + code + "\" Designation=\"P\"><DISPO/></LIGNE>";
        const QByteArray reponse =
            "<?xml version=\"1.0\"?><CSRP_ENVELOPPE><CORPS><MESSAGE_REPARTITEUR><CORPS>"
            "<REP_INFO_PRODUIT>" +
            lignes +
            "</REP_INFO_PRODUIT></CORPS></MESSAGE_REPARTITEUR>"
            "</CORPS></CSRP_ENVELOPPE>";
        echange(envoie(entetes + reponse), 5s, cip);
        QCOMPARE(m_zone->lignes(), ecran);
    }
    // A folder in place of the settings file: every value reads as its default, as without a file, so the
    // exchange stops at the first default the schema refuses without connecting anywhere, and a write
    // leaves the folder alone.
    void reglagesIllisibles()
    {
        const QString ini = chemin(QStringLiteral("Solvarin.ini"));
        QVERIFY(QDir().mkdir(ini));
        m_compte = CompteRepartiteur::lis(1);
        lance();
        QCOMPARE(m_zone->lignes(), erreur(QStringLiteral("Paramètre invalide : IdRepart1")));
        QCOMPARE(requete().numeroCliRequete(), QStringLiteral("000000"));
        QTest::qWait(20);
        QCOMPARE(m_sim->connexions(), 0);
        QCOMPARE(FichierINI::EcrireIni(CompteRepartiteur::Cles::section, QStringLiteral("CodeRepart1"),
                                       QStringLiteral("05")),
                 0);
        QVERIFY(QFileInfo(ini).isDir());
    }
    // Runs last: it leaves the application quitting until its own event loop has run once more.
    void arretDeLApplicationPendantLAttente()
    {
        m_sim->options().sansFin = true;
        QTimer::singleShot(100ms, qApp, [] { QCoreApplication::exit(0); });
        QElapsedTimer chrono;
        chrono.start();
        lance();
        QVERIFY2(chrono.elapsed() < 2000, "the wait went on after the application was asked to quit");
        QCOMPARE(m_zone->lignes(), erreur(delaiDepasse));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

private:
    // One exchange against a peer playing `script`; the time it took.
    qint64 echange(const Script &script, std::chrono::milliseconds delai,
                   const QString &cip = QStringLiteral("3582910"))
    {
        m_pair = std::make_unique<PairScripte>(script);
        compte(1, QStringLiteral("http://127.0.0.1/pml"), m_pair->port(), QStringLiteral("4083"));
        m_module->setDelaiAttente(delai);
        QElapsedTimer chrono;
        chrono.start();
        lance(cip);
        return chrono.elapsed();
    }

    std::unique_ptr<SimulateurPharmaML> m_sim;
    std::unique_ptr<PairScripte> m_pair;
};

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
