#include "bancechange.h"
#include "echangeinfoproduit.h"
#include "simulateur.h"
#include "windows1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

const QStringList doliprane = {
    QStringLiteral("LabRetour(0)\t#000000\tDOLIPRANE 1000MG CPR B/8"),
    QStringLiteral("LabRetour(1)\t#000000\tPrix d'achat HT hors remise = 1.570\\r\\nPrix achat HT = "
                   "1.490\\r\\nPrix public TTC = 2.180"),
    QStringLiteral("txtInfos(1)\t#00FF00\t\\r\\nDISPONIBLE"),
};

QByteArray contenu(const QString &chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The application's proxy while it lives: records the "host:port" of every connection asked
// through it (an HTTP CONNECT), and answers none.
class Mandataire : public QObject {
public:
    Mandataire() : m_avant(QNetworkProxy::applicationProxy())
    {
        m_serveur.setProxy(QNetworkProxy::NoProxy);
        if (!m_serveur.listen(QHostAddress::LocalHost))
            qFatal("cannot listen on the loopback");
        connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *c = m_serveur.nextPendingConnection()) {
                c->setParent(this);
                connect(c, &QTcpSocket::readyRead, this, [this, c, recu = QByteArray()]() mutable {
                    recu += c->readAll();
                    if (recu.startsWith("CONNECT ") && recu.contains("\r\n"))
                        demandes << QString::fromLatin1(recu.mid(8, recu.indexOf(' ', 8) - 8));
                });
            }
        });
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_serveur.serverPort()));
    }
    ~Mandataire() override { QNetworkProxy::setApplicationProxy(m_avant); }
    QStringList demandes;

private:
    QNetworkProxy m_avant;
    QTcpServer m_serveur;
};

} // namespace

class TestTransport : public BancEchange {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void reponseSelonLivraison_data();
    void reponseSelonLivraison();
    void requeteOctetParOctet();
    void clefErronee();
    void rienNEstEnvoye_data();
    void rienNEstEnvoye();
    void port_data();
    void port();
    void portHorsDesValeursTcp();
    void compte2();
    void traceEtCorpsAccentue();
    void traceImpossibleNArretePasLEnvoi();
    void secours_data();
    void secours();
    void echangeApresUnDelaiDepasse();
    void moduleDetruitPendantLAttente();
    void decodeChunkedMessage();
    void echangesSimultanes_data();
    void echangesSimultanes();
    void arretDeLApplicationPendantLAttente();

private:
    void compte(int n, const QString &url, const QString &clef = QStringLiteral("4083XYZ"));
    void ecritReglages();
    void lance(const QString &cip = QStringLiteral("3582910"), qint16 n = 1);

    QMap<QString, QString> m_reglages;
    std::unique_ptr<SimulateurPharmaML> m_sim;
};

void TestTransport::init() {
    prepare();
    m_reglages.clear();
    m_sim = std::make_unique<SimulateurPharmaML>();
    QVERIFY(m_sim->ecoute());
    compte(1, QStringLiteral("http://127.0.0.1/pharmaml/info.php"));
    m_module->setDelaiAttente(5s); // only failures wait that long
}

void TestTransport::cleanup() {
    libere();
    m_sim.reset();
}

void TestTransport::compte(int n, const QString &url, const QString &clef) {
    const QStringList valeurs = {"OCP", "12", "04", url, QString::number(m_sim->port()), "0999908", clef};
    const QStringList cles = {"NomRepart", "IdRepart", "CodeRepart", "URLRepart", "PortRepart", "NumeroCli",
                              "ClefCli"};
    for (qsizetype i = 0; i < cles.size(); ++i)
        m_reglages.insert(cles[i] + QString::number(n), valeurs[i]);
    ecritReglages();
}

// The whole settings file in one write: a test needs many values and no atomic replacement.
void TestTransport::ecritReglages() {
    QByteArray texte = "[Infos]\r\n";
    for (auto it = m_reglages.cbegin(); it != m_reglages.cend(); ++it)
        texte += Windows1252::fromText(it.key() + u'=' + it.value()) + "\r\n";
    ecritIni(texte);
}

void TestTransport::lance(const QString &cip, qint16 n) {
    m_module->PML_EnvoieUneRequete(cip + QStringLiteral(",1"), n);
}

void TestTransport::reponseSelonLivraison_data() {
    QTest::addColumn<int>("tailleChunk");
    QTest::addColumn<int>("morceau");
    QTest::addColumn<bool>("coupe");
    QTest::addColumn<int>("delai");

    QTest::newRow("plain, one write") << 0 << 0 << false << 0;
    QTest::newRow("chunked, three bytes at a time") << 43 << 3 << false << 0;
    QTest::newRow("headers and end tag split across writes") << 0 << 0 << true << 20;
    QTest::newRow("chunked, headers and end tag split") << 200 << 0 << true << 20;
    QTest::newRow("slow") << 0 << 0 << false << 150;
}

void TestTransport::reponseSelonLivraison() {
    QFETCH(int, tailleChunk);
    QFETCH(int, morceau);
    QFETCH(bool, coupe);
    QFETCH(int, delai);
    OptionsSimulateur &o = m_sim->options();
    o.tailleChunk = tailleChunk;
    o.morceau = morceau;
    o.coupeEntetesEtFin = coupe;
    o.delaiMs = delai;
    if (delai > 100) // a call made while the reply is awaited is ignored
        QTimer::singleShot(30, this, [this] { lance(QStringLiteral("3153342")); });
    lance();
    QCOMPARE(m_zone->lignes(), doliprane);
    QCOMPARE(m_sim->connexions(), 1);
    QCOMPARE(m_module->RetourChunked(), tailleChunk > 0);
    QVERIFY(m_module->RetourXML().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CSRP_ENVELOPPE"));
    QVERIFY(m_module->RetourXML().endsWith("</CSRP_ENVELOPPE>"));
    QVERIFY(m_module->RetourPartiel().isEmpty());
    QVERIFY(!m_module->AttenteRetour());
}

// The request as the wholesaler receives it, every byte, in one send.
void TestTransport::requeteOctetParOctet() {
    compte(1, QStringLiteral("http://officine:s3cr3t@127.0.0.1/pml"));
    lance();
    QCOMPARE(m_zone->lignes(), doliprane);
    const QByteArray corps = m_module->RequeteXML().toUtf8();
    QCOMPARE(corps.size(), m_module->RequeteXML().size()); // an ordinary request is all ASCII
    const QByteArray attendu =
        "POST /pml HTTP/1.1\r\nContent-Type: text/xml; charset=\"utf-8\"\r\nContent-pharmaML: " +
        m_module->EmpreinteRequete().toLatin1() +
        "\r\nAuthorization: Basic b2ZmaWNpbmU6czNjcjN0\r\n"
        "Host: 127.0.0.1\r\nContent-Length: " +
        QByteArray::number(corps.size()) + "\r\n\r\n" + corps + "\r\n";
    QTRY_COMPARE(m_sim->dernierRecu(), attendu);
    QCOMPARE(m_sim->connexions(), 1);
    QCOMPARE(m_module->HoteRepart(), QStringLiteral("127.0.0.1"));
}

// How each reply is read is the reply module's own test; here, that the wholesaler's refusal of a
// request signed with another key reaches the result area.
void TestTransport::clefErronee() {
    compte(1, QStringLiteral("http://127.0.0.1/pml"), QStringLiteral("4084"));
    m_sim->options().tailleChunk = 50;
    lance();
    QCOMPARE(m_zone->lignes(), erreur("Retour HTTP incorrect ! (vérifier la clef secrète)"));
    QVERIFY(!m_module->AttenteRetour());
    QVERIFY(m_module->RetourPartiel().isEmpty());
}

void TestTransport::rienNEstEnvoye_data() {
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("valeur"); // a null one: the key is absent
    QTest::addColumn<QString>("message");
    const QString url = QStringLiteral("Merci de vérifier l'adresse URL du répartiteur !");
    QTest::newRow("URL absent") << "URLRepart1" << QString() << url;
    QTest::newRow("URL with https") << "URLRepart1" << "https://127.0.0.1/pml" << url;
    QTest::newRow("URL with nothing after the @") << "URLRepart1" << "http://nom@/pml" << url;
    // Characters XML 1.0 cannot carry, even escaped.
    QTest::newRow("NUL in the client number")
        << "NumeroCli1" << QStringLiteral("0999%1908").arg(QChar(0)) << "Paramètre invalide : NumeroCli1";
    QTest::newRow("control character in the wholesaler's code")
        << "IdRepart1" << "1\x1b" "2" << "Paramètre invalide : IdRepart1";
}

void TestTransport::rienNEstEnvoye() {
    QFETCH(QString, cle);
    QFETCH(QString, valeur);
    QFETCH(QString, message);
    if (valeur.isNull())
        m_reglages.remove(cle);
    else
        m_reglages.insert(cle, valeur);
    ecritReglages();
    lance();
    QCOMPARE(m_zone->lignes(), erreur(message));
    QTest::qWait(20);
    QCOMPARE(m_sim->connexions(), 0);
    QVERIFY(!QFile::exists(chemin(QStringLiteral("Trace.xml"))));
}

void TestTransport::port_data() {
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("absent") << QString() << 80 << injoignable;
    QTest::newRow("present") << "8081" << 8081 << injoignable;
    QTest::newRow("blanks around") << " 8081 " << 8081 << injoignable;
    // The URL's own port wins; the key is not even read.
    QTest::newRow("written in the URL") << "http" << 8082 << injoignable;
    QTest::newRow("not a number") << "http" << -1 << "PML_EnvoieUneRequete : Type mismatch (13)";
    QTest::newRow("empty") << "" << -1 << "PML_EnvoieUneRequete : Type mismatch (13)";
    QTest::newRow("beyond 32 bits") << "99999999999" << -1 << "PML_EnvoieUneRequete : Overflow (6)";
}

void TestTransport::port() {
    QFETCH(QString, valeur);
    QFETCH(int, port);
    QFETCH(QString, message);
    const bool portDansUrl = QTest::currentDataTag() == QByteArray("written in the URL");
    compte(1, portDansUrl ? QStringLiteral("http://pml.exemple.fr:8082/pml")
                          : QStringLiteral("http://pml.exemple.fr/pml"));
    if (QTest::currentDataTag() == QByteArray("absent"))
        m_reglages.remove(QStringLiteral("PortRepart1"));
    else
        m_reglages.insert(QStringLiteral("PortRepart1"), valeur);
    ecritReglages();

    // The proxy never answers: the connection is not made within its limit.
    Mandataire mandataire;
    m_module->setDelaiConnexion(200ms);
    lance();
    QCOMPARE(m_module->HoteRepart(), QStringLiteral("pml.exemple.fr"));
    QCOMPARE(mandataire.demandes,
             port < 0 ? QStringList() : QStringList{QStringLiteral("pml.exemple.fr:%1").arg(port)});
    QCOMPARE(m_zone->lignes(), erreur(message));
    QVERIFY(!m_module->AttenteRetour());
}

// Only the real socket knows the range of TCP ports.
void TestTransport::portHorsDesValeursTcp() {
    m_reglages.insert(QStringLiteral("PortRepart1"), QStringLiteral("70000"));
    ecritReglages();
    lance();
    QCOMPARE(m_zone->lignes(), erreur("PML_EnvoieUneRequete : Invalid property value (380)"));
}

void TestTransport::compte2() {
    compte(1, QStringLiteral("https://ailleurs/pml"));
    compte(2, QStringLiteral("http://127.0.0.1/pml2"));
    ZoneTexte zone(2);
    zone.preparePourRequete();
    ModPharmaML module(zone);
    module.PML_EnvoieUneRequete(QStringLiteral("3582910,1"), 2);
    QCOMPARE(zone.lignes(), QStringList({doliprane[0], QString(doliprane[1]).replace("(1)", "(2)"),
                                         QString(doliprane[2]).replace("(1)", "(2)")}));
    QVERIFY(m_sim->dernierRecu().startsWith("POST /pml2 HTTP/1.1\r\n"));
}

// Each request replaces the trace of the one before. A value with an accent travels as UTF-8: counted
// in bytes, signed over those bytes.
void TestTransport::traceEtCorpsAccentue() {
    lance(QStringLiteral("3153342"));
    QCOMPARE(contenu(chemin(QStringLiteral("Trace.xml"))), m_module->RequeteXML().toUtf8() + "\r\n");
    m_reglages.insert(QStringLiteral("AdrRepart1"), QStringLiteral("Répartiteur Sud-Ouest"));
    ecritReglages();
    m_zone->preparePourRequete();
    lance();
    QCOMPARE(m_zone->lignes(), doliprane);
    const QByteArray corps = m_module->RequeteXML().toUtf8();
    QVERIFY(corps.contains("Adresse=\"R\xC3\xA9partiteur Sud-Ouest\""));
    QCOMPARE(corps.size(), m_module->RequeteXML().size() + 1);
    QTRY_VERIFY(m_sim->dernierRecu().endsWith("Content-Length: " + QByteArray::number(corps.size()) +
                                              "\r\n\r\n" + corps + "\r\n"));
    const QByteArray trace = contenu(chemin(QStringLiteral("Trace.xml")));
    QCOMPARE(trace, corps + "\r\n");
    QVERIFY(trace.contains("Code_Produit=\"3582910\"") && !trace.contains("3153342"));
}

void TestTransport::traceImpossibleNArretePasLEnvoi() {
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Trace.xml")));
    lance();
    QVERIFY(
        m_zone->historique.contains(QStringLiteral("PML_CreerFichier Error : Path/File access error\r75")));
    QCOMPARE(m_zone->lignes(), doliprane);
}

// Runs last: it leaves the application quitting until its own event loop has run once more.
void TestTransport::arretDeLApplicationPendantLAttente() {
    m_sim->options().sansFin = true;
    m_module->setDelaiAttente(5s);
    QTimer::singleShot(100ms, qApp, [] { QCoreApplication::exit(0); });
    QElapsedTimer chrono;
    chrono.start();
    lance();
    QVERIFY2(chrono.elapsed() < 2000, "the wait went on after the application was asked to quit");
    QCOMPARE(m_zone->lignes(), erreur(delaiDepasse));
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

void TestTransport::secours_data() {
    QTest::addColumn<QString>("principale"); // how the main address fails
    QTest::addColumn<bool>("secoursArrete");
    QTest::addColumn<QStringList>("attendu");
    QTest::addColumn<bool>("secoursAppele");
    QStringList parLeSecours = doliprane;
    parLeSecours[1] += QStringLiteral("\\r\\n(adresse de secours)");
    for (const char *genre : {"refused", "unknown host", "connect time-out"})
        QTest::newRow(genre) << genre << false << parLeSecours << true;
    QTest::newRow("refused, and so is the backup") << "refused" << true << erreur(injoignable) << false;
    // The main address may have received the request: it is never sent twice.
    const QString httpIncorrect = QStringLiteral("Retour HTTP incorrect ! (vérifier la clef secrète)");
    QTest::newRow("HTTP 401") << "401" << false << erreur(httpIncorrect) << false;
    QTest::newRow("no reply in time") << "silent" << false << erreur(delaiDepasse) << false;
}

// The backup address gets the very request the main one could not, and only when nothing reached
// the main one.
void TestTransport::secours() {
    QFETCH(QString, principale);
    QFETCH(bool, secoursArrete);
    QFETCH(QStringList, attendu);
    QFETCH(bool, secoursAppele);
    SimulateurPharmaML principal;
    std::unique_ptr<AdresseInjoignable> inaccessible;
    if (principale == QLatin1String("401") || principale == QLatin1String("silent")) {
        QVERIFY(principal.ecoute());
        principal.options().reponse = OptionsSimulateur::Reponse::Refus401;
        principal.options().delaiMs = principale == QLatin1String("silent") ? 2000 : 0;
        m_reglages.insert(QStringLiteral("PortRepart1"), QString::number(principal.port()));
    } else {
        inaccessible = std::make_unique<AdresseInjoignable>(principale);
        m_reglages.insert(QStringLiteral("URLRepart1"),
                          QStringLiteral("http://%1/pml").arg(inaccessible->hote));
        m_reglages.insert(QStringLiteral("PortRepart1"), QString::number(inaccessible->port));
    }
    const AdresseInjoignable arrete(QStringLiteral("refused"));
    m_reglages.insert(QStringLiteral("URLSecours1"), QStringLiteral("http://127.0.0.1:%1/secours")
                                                         .arg(secoursArrete ? arrete.port : m_sim->port()));
    ecritReglages();
    m_module->setDelaiConnexion(300ms);
    m_module->setDelaiAttente(principale == QLatin1String("silent") ? 300ms : 5s);
    lance();
    QCOMPARE(m_zone->lignes(), attendu);
    QCOMPARE(m_sim->connexions(), int(secoursAppele));
    if (!secoursAppele)
        return;
    // Same body, same credential; the Host header names the backup's host alone.
    const QByteArray corps = m_module->RequeteXML().toUtf8();
    QTRY_VERIFY(m_sim->dernierRecu().endsWith("\r\n\r\n" + corps + "\r\n"));
    QVERIFY(m_sim->dernierRecu().startsWith("POST /secours HTTP/1.1\r\n"));
    QVERIFY(m_sim->dernierRecu().contains("\r\nContent-pharmaML: " + m_module->EmpreinteRequete().toLatin1() +
                                          "\r\n"));
    QVERIFY(m_sim->dernierRecu().contains("\r\nHost: 127.0.0.1\r\n"));
    QCOMPARE(contenu(chemin(QStringLiteral("Trace.xml"))), corps + "\r\n");
    QCOMPARE(m_module->HoteRepart(), QStringLiteral("127.0.0.1"));
    // The next query, which sends nothing, owes nothing to this one.
    m_reglages.insert(QStringLiteral("NumeroCli1"), QStringLiteral("\x01"));
    ecritReglages();
    m_zone->preparePourRequete();
    lance();
    QCOMPARE(m_zone->lignes().mid(1), erreur("Paramètre invalide : NumeroCli1")); // after the designation
}

// The exchange waits out its limit; what the reply left then must not lead the next one.
void TestTransport::echangeApresUnDelaiDepasse() {
    m_sim->options().sansFin = true;
    m_module->setDelaiAttente(300ms);
    QElapsedTimer chrono;
    chrono.start();
    lance();
    QVERIFY(chrono.elapsed() >= 300);
    QCOMPARE(m_zone->lignes(), erreur(delaiDepasse));
    QVERIFY(m_module->RetourXML().isEmpty());
    QVERIFY(m_module->RetourPartiel().startsWith("HTTP/1.1 200 OK\r\n"));
    m_sim->options().sansFin = false;
    m_zone->preparePourRequete();
    lance();
    QCOMPARE(m_zone->lignes(), doliprane);
    QCOMPARE(m_sim->connexions(), 2);
}

void TestTransport::moduleDetruitPendantLAttente() {
    m_sim->options().delaiMs = 100;
    QTimer::singleShot(30, this, [this] { m_module.reset(); });
    ModPharmaML *module = m_module.get();
    module->PML_EnvoieUneRequete(QStringLiteral("3582910,1"), 1);
    QVERIFY(!m_module);
    QTest::qWait(200); // the reply arriving now finds nobody to hand it to
    QVERIFY(m_zone->lignes().isEmpty());
}

void TestTransport::decodeChunkedMessage() {
    QByteArray texte = "1a\r\nabcdefghijklmnopqrstuvwxyz\r\n5\r\nABCDE";
    QCOMPARE(m_module->PML_DecodeChunkedMessage(texte), QByteArray("abcdefghijklmnopqrstuvwxyzABCDE"));
    texte = "2f\n<?xml version=\"1.0\"?><a/>";
    QCOMPARE(m_module->PML_DecodeChunkedMessage(texte), QByteArray("<?xml version=\"1.0\"?><a/>"));
    QCOMPARE(texte, QByteArray("<?xml version=\"1.0\"?><a/>"));
}

void TestTransport::echangesSimultanes_data() {
    QTest::addColumn<QStringList>("listes"); // one exchange each, with accounts 1, 2, 3 (never set)
    QTest::addColumn<int>("annules");        // the last ones, cancelled as soon as started
    const QStringList codes = {"3582910", "2756339", "3153342", "3400892", "3400930260494"};
    QStringList cinquante;
    for (int i = 0; i < 50; ++i)
        cinquante << codes[i % codes.size()] + u',' + QString::number(i + 1);
    QTest::newRow("both accounts at once") << QStringList{"3582910,1", "3153342,1;3400892,2"} << 0;
    QTest::newRow("fifty lines") << QStringList{cinquante.join(u';')} << 0;
    // The second is under way, the third has already failed on its URL when they are cancelled.
    QTest::newRow("cancelled") << QStringList{"3582910,1", "3153342,1", "3153342,1"} << 2;
}

// The exchanges the list runs: side by side, each with its own socket (account 2 at a second
// wholesaler), each signalling once with the lines of its reply; a cancelled one never signals.
void TestTransport::echangesSimultanes() {
    QFETCH(QStringList, listes);
    QFETCH(int, annules);
    SimulateurPharmaML second;
    QVERIFY(second.ecoute());
    compte(2, QStringLiteral("http://127.0.0.1/pml2"));
    m_reglages.insert(QStringLiteral("PortRepart2"), QString::number(second.port()));
    ecritReglages();

    std::vector<std::unique_ptr<EchangeInfoProduit>> echanges;
    QList<int> signaux(listes.size(), 0);
    for (qsizetype i = 0; i < listes.size(); ++i) {
        echanges.push_back(std::make_unique<EchangeInfoProduit>());
        connect(echanges.back().get(), &EchangeInfoProduit::termine, this, [&signaux, i] { ++signaux[i]; });
        echanges.back()->lance(listes[i], qint16(i + 1));
        QVERIFY(echanges.back()->enCours());
    }
    for (qsizetype i = listes.size() - annules; i < listes.size(); ++i)
        echanges[i]->annule();
    QCOMPARE(signaux, QList<int>(listes.size(), 0));
    QTRY_VERIFY(std::none_of(echanges.begin(), echanges.end(), [](const auto &e) { return e->enCours(); }));
    QTest::qWait(50); // time for a signal that should not come

    // Per line: code, requested line number, availability, reason code.
    const QHash<QString, QString> catalogue = {{"3582910", "0|"}, {"2756339", "0|"}, {"3153342", "1|0005"},
                                                {"3400892", "1|0004"}, {"3400930260494", "1|0001"}};
    for (qsizetype i = 0; i < listes.size(); ++i) {
        const bool annule = i >= listes.size() - annules;
        QCOMPARE(signaux[i], annule ? 0 : 1);
        if (annule)
            continue;
        const ResultatEchange &r = echanges[i]->resultat();
        QCOMPARE(r.issue, ResultatEchange::Issue::Lignes);
        QStringList attendu, obtenu;
        const QStringList items = listes[i].split(u';');
        for (qsizetype p = 0; p < items.size(); ++p) {
            const QString code = items[p].section(u',', 0, 0);
            attendu << code + u'|' + QString::number(p + 1) + u'|' + catalogue.value(code);
        }
        for (const LigneReponse &l : r.lignes)
            obtenu << l.codeProduit + u'|' + QString::number(l.numLigneDemande) + u'|' +
                          QString::number(int(l.disponibilite)) + u'|' + l.codeReponse;
        QCOMPARE(obtenu, attendu);
    }
    if (annules == 0)
        QCOMPARE(second.connexions(), listes.size() > 1 ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
