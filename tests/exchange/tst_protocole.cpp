// The HTTP and XML layers of the exchange, on bytes alone.
#include "http.h"
#include "xmldocument.h"

#include <QStringEncoder>
#include <QTest>

#include <numeric>

using Http::AssembleurRetour;
using Xml::Document;

namespace {

const QByteArray enveloppe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CSRP_ENVELOPPE "
                             "xmlns=\"urn:x\"><CORPS><ACTION>FIN_SERVICE</ACTION></CORPS></CSRP_ENVELOPPE>";

QByteArray chunks(const QByteArray &corps, const QList<int> &tailles, const QByteArray &fin = "0\r\n\r\n")
{
    if (std::accumulate(tailles.begin(), tailles.end(), qsizetype(0)) != corps.size())
        qFatal("chunk sizes do not add up to the body");
    QByteArray sortie;
    qsizetype i = 0;
    for (int t : tailles) {
        sortie += QByteArray::number(t, 16) + "\r\n" + corps.mid(i, t) + "\r\n";
        i += t;
    }
    return sortie + fin;
}

const QByteArray entetesChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
const QByteArray entetesSimples = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n";

} // namespace

class TestProtocole : public QObject {
    Q_OBJECT
private slots:
    void decoupeUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("parties"); // host, user information, path[, port]; none when refused

        const auto ligne = [](const char *nom, const QString &url, const QStringList &parties = {}) {
            QTest::newRow(nom) << url << parties;
        };
        ligne("prefix in capitals, two-level path", "HTTP://Serveur.fr/pml/info.php",
              {"Serveur.fr", "", "pml/info.php"});
        ligne("user information and port", "http://officine:s3cr3t@hote.fr:65535/pml",
              {"hote.fr", "officine:s3cr3t", "pml", "65535"});
        ligne("user information ends at the last @", "http://a@b@hote/x", {"hote", "a@b", "x"});
        ligne("percent-encoded password", "http://officine:p%40ss%2Fw%3Ad@hote/x",
              {"hote", "officine:p@ss/w:d", "x"});
        ligne("encoded blank, lone percent", "http://u:mot%20de%20passe%@hote/x",
              {"hote", "u:mot de passe%", "x"});
        ligne("IPv6 literal and port", "http://[::1]:8080/p", {"[::1]", "", "p", "8080"});
        ligne("IPv6 literal, user, no port", "http://u:p@[fe80::1]/p", {"[fe80::1]", "u:p", "p"});
        ligne("blank in the user information", "http://mon nom:pw@hote/p", {"hote", "mon nom:pw", "p"});
        ligne("no path", "http://hote.fr:8080", {"hote.fr", "", "", "8080"});
        ligne("https", "HTTPS://hote.fr/pml", {"hote.fr", "", "pml", "https"});
        ligne("fragment dropped, query kept", "http://hote/pml?a=1#haut", {"hote", "", "pml?a=1"});
        ligne("ftp", "ftp://hote.fr/pml");
        ligne("empty host", "http://u:p@:8080/pml");
        ligne("unclosed IPv6 literal", "http://[::1/pml");
        ligne("header injected in the host", "http://hote\r\nX-Autre: 1/pml");
        ligne("header injected in the path", "http://hote/pml HTTP/1.1\r\nX-Autre: 1");
        ligne("no-break space in the path", QStringLiteral("http://hote/a\u00a0b"));
        ligne("DEL in the path", QStringLiteral("http://hote/a\u007fb"));
        ligne("port beyond 65535", "http://hote:65536/p");
        ligne("empty port", "http://hote:/p");
        ligne("port not a number", "http://hote:80a/p");
    }
    void decoupeUrl()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, parties);
        const auto u = Http::decoupeUrl(url);
        QCOMPARE(u.has_value(), !parties.isEmpty());
        if (!u)
            return;
        QStringList vues{u->hote, u->ident, u->chemin};
        if (u->port)
            vues << QString::number(*u->port);
        if (u->https)
            vues << QStringLiteral("https");
        QCOMPARE(vues, parties);
    }
    // The proxy of each address, as curl would choose it: "host:port:user information", "invalid KEY", or
    // empty for none.
    void choixProxy_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reglage");
        QTest::addColumn<QStringList>("environnement");
        QTest::addColumn<QString>("proxy");
        const QString http = QStringLiteral("http://pml.repartiteur.fr/pml");
        const QString https = QStringLiteral("https://pml.repartiteur.fr/pml");
        const QStringList tous{"http_proxy=http://p-http:3128", "https_proxy=p-https:8080",
                               "HTTPS_PROXY=p-autre:1"};
        const auto plus = [&tous](const char *variable) { return tous + QStringList{variable}; };
        const auto ligne = [](const char *nom, const QString &url, const QString &reglage,
                              const QStringList &env,
                              const QString &proxy) { QTest::newRow(nom) << url << reglage << env << proxy; };
        ligne("http address, http_proxy", http, "", tous, "p-http:3128:");
        ligne("https address, https_proxy, no scheme", https, "", tous, "p-https:8080:");
        ligne("HTTPS_PROXY in capitals", https, "", {"HTTPS_PROXY=p-autre"}, "p-autre:1080:");
        ligne("HTTP_PROXY in capitals is never read", http, "", {"HTTP_PROXY=http://p:1"}, "");
        ligne("http_proxy does not carry https", https, "", {"http_proxy=http://p:1"}, "");
        ligne("user information decoded", http, "", {"http_proxy=http://moi:p%40ss@p:3128/"},
              "p:3128:moi:p@ss");
        ligne("no_proxy, the domain and below", http, "", plus("no_proxy=autre.fr, .repartiteur.fr"), "");
        ligne("no_proxy, another domain", http, "", plus("no_proxy=repartiteur.fr.evil"), "p-http:3128:");
        ligne("no_proxy, a domain without its dot", http, "", plus("no_proxy=repartiteur.fr"), "");
        ligne("no_proxy, not a domain boundary", http, "", plus("no_proxy=partiteur.fr"), "p-http:3128:");
        ligne("NO_PROXY in capitals", http, "", plus("NO_PROXY=pml.repartiteur.fr"), "");
        ligne("no_proxy, everything", https, "", plus("no_proxy=*"), "");
        ligne("no_proxy, a network", "http://10.1.2.3/pml", "", plus("no_proxy=10.0.0.0/8"), "");
        ligne("no_proxy, another network", "http://11.1.2.3/pml", "", plus("no_proxy=10.0.0.0/8"),
              "p-http:3128:");
        ligne("loopback address", "http://127.3.2.1:8080/pml", "", tous, "");
        ligne("localhost", "http://LocalHost/pml", "", tous, "");
        ligne("IPv6 loopback", "https://[::1]:8443/pml", "", tous, "");
        ligne("setting wins over the environment", https, "http://u:m%3At@p-reglage:81", tous,
              "p-reglage:81:u:m:t");
        ligne("setting applies to loopback", "http://127.0.0.1/pml", "http://p-reglage:81", tous,
              "p-reglage:81:");
        ligne("aucun", http, " AUCUN ", tous, "");
        ligne("setting not an HTTP proxy", http, "socks5://p:1080", tous, "invalid Proxy");
        ligne("environment not an HTTP proxy", https, "", {"https_proxy=https://p:443"},
              "invalid https_proxy");
    }
    void choixProxy()
    {
        QFETCH(QString, url);
        QFETCH(QString, reglage);
        QFETCH(QStringList, environnement);
        QFETCH(QString, proxy);
        QProcessEnvironment env;
        for (const QString &variable : environnement)
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        const Http::ChoixProxy choix = Http::choisitProxy(*Http::decoupeUrl(url), reglage, env);
        QString vu = choix.invalide.isEmpty() ? QString() : QStringLiteral("invalid ") + choix.invalide;
        if (choix.proxy)
            vu = QStringLiteral("%1:%2:%3")
                     .arg(choix.proxy->hote)
                     .arg(choix.proxy->port)
                     .arg(choix.proxy->ident);
        QCOMPARE(vu, proxy);
    }
    // A credential only when the address holds one, on one line however long. Through an HTTP proxy, only the
    // request line changes, and the proxy's own credential comes after it.
    void requete()
    {
        QVERIFY(!Http::requete({"h", "", ""}, "E", "<a/>").contains("Authorization"));
        // Beyond 57 bytes, MIME-style Base64 would break the line and end the header early.
        const QByteArray ident = QByteArray(40, 'u') + ':' + QByteArray(40, 'p');
        QVERIFY(Http::requete({"h", QString::fromLatin1(ident), "p"}, "E", "<a/>")
                    .contains("\r\nAuthorization: Basic " + ident.toBase64() + "\r\nHost: h\r\n"));
        const Http::Proxy proxy{"p", 3128, "moi:p@ss"};
        for (const QString &url :
             {QStringLiteral("http://u:pw@[::1]:8080/pml?x=1"), QStringLiteral("http://hote/")}) {
            const Http::UrlRepartiteur u = *Http::decoupeUrl(url);
            const QByteArray direct = Http::requete(u, "E", "<a/>");
            const QByteArray mandate = Http::requete(u, "E", "<a/>", &proxy);
            const QByteArray ligne = url.contains(u'[') ? "POST http://[::1]:8080/pml?x=1 HTTP/1.1\r\n"
                                                        : "POST http://hote/ HTTP/1.1\r\n";
            QCOMPARE(mandate, ligne + "Proxy-Authorization: Basic " + QByteArray("moi:p@ss").toBase64() +
                                  "\r\n" + direct.mid(direct.indexOf('\n') + 1));
        }
        const Http::UrlRepartiteur u = *Http::decoupeUrl(u"https://[::1]/pml");
        QVERIFY(Http::requete(u, "E", "<a/>").contains("\r\nHost: [::1]\r\n"));
        QCOMPARE(Http::tunnel(u, 443, {"p", 3128, ""}),
                 "CONNECT [::1]:443 HTTP/1.1\r\nHost: [::1]:443\r\n\r\n");
    }
    // The status from the status line alone, and whether chunked coding is the last one applied.
    void entetes_data()
    {
        QTest::addColumn<QByteArray>("entetes");
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("chunked");
        const auto row = [](const char *nom, const QByteArray &entetes, int statut, bool chunked) {
            QTest::newRow(nom) << entetes << statut << chunked;
        };
        row("no blank, capitals", "HTTP/1.1 200 OK\r\nTRANSFER-ENCODING:CHUNKED", 200, true);
        row("after another coding, status without reason", "HTTP/1.1 204\r\nTransfer-Encoding: gzip, chunked",
            204, true);
        row("two header lines, no space: first three",
            "302\r\nTransfer-Encoding:gzip\r\nTransfer-Encoding:chunked", 302, true);
        row("another header's name ends alike, status not a number",
            "HTTP/1.1 OK 200\r\nX-Transfer-Encoding: chunked", 0, false);
        row("identity, four digits", "HTTP/1.1 2000 OK\r\nTransfer-Encoding: identity", 0, false);
        row("short status", "HTTP/1.1 20", 0, false);
    }
    void entetes()
    {
        QFETCH(QByteArray, entetes);
        QFETCH(int, statut);
        QFETCH(bool, chunked);
        const auto e = Http::litEntetes(entetes + "\r\n\r\nTransfer-Encoding: chunked\r\n");
        QVERIFY(e.has_value());
        QCOMPARE(e->statut, statut);
        QCOMPARE(e->chunked, chunked);
        QCOMPARE(e->longueur, entetes.size() + 4);
    }
    void decodeChunks_data()
    {
        QTest::addColumn<QByteArray>("fil");
        QTest::addColumn<QByteArray>("donnees");
        QTest::addColumn<bool>("termine");
        QTest::addColumn<bool>("malforme");
        const auto ligne = [](const char *nom, const QByteArray &fil, const QByteArray &donnees, bool termine,
                              bool malforme) { QTest::newRow(nom) << fil << donnees << termine << malforme; };

        ligne("sizes in both cases", "a\r\n0123456789\r\nB\r\nabcdefghijk\r\n0\r\n\r\n",
              "0123456789abcdefghijk", true, false);
        ligne("extensions and trailers",
              "5;name=\"va;lue\"\r\nhello\r\n1 ; x\r\n!\r\n0;fin=1\r\nX-Controle: ok\r\n\r\n", "hello!", true,
              false);
        ligne("data holding CR LF", "4\r\n\r\n\r\n\r\n0\r\n\r\n", "\r\n\r\n", true, false);
        ligne("cut inside a chunk", "1a\r\nabcdefghijklmnopqrstuvwxyz\r\n5\r\nABC",
              "abcdefghijklmnopqrstuvwxyzABC", false, false);
        ligne("no size", "xyz\r\nabc\r\n", {}, false, true);
        ligne("garbage after the size", "3 zz\r\nabc\r\n0\r\n\r\n", {}, false, true);
        ligne("sixteen hexadecimal digits", "1" + QByteArray(15, '0') + "\r\nabc\r\n", {}, false, true);
        ligne("data longer than announced", "2\r\nabc\r\n0\r\n\r\n", "ab", false, true);
        // Its CR counted, a line of 8 KiB is the longest awaited.
        const auto ligneDe = [](qsizetype n) {
            return QByteArray("5;").leftJustified(n - 1, 'x') + "\r\nhello\r\n0\r\n\r\n";
        };
        ligne("size line of 8 KiB", ligneDe(8 * 1024), "hello", true, false);
        ligne("size line one byte longer", ligneDe(8 * 1024 + 1), {}, false, true);
    }
    void decodeChunks()
    {
        QFETCH(QByteArray, fil);
        QFETCH(QByteArray, donnees);
        QFETCH(bool, termine);
        QFETCH(bool, malforme);
        Http::DecodeurChunks d;
        d.avance(fil);
        QCOMPARE(d.donnees(), donnees);
        QCOMPARE(d.termine(), termine);
        QCOMPARE(d.malforme(), malforme);
    }
    void assembleReponseCoupeePartout_data()
    {
        QTest::addColumn<QByteArray>("fil");
        QTest::newRow("plain") << entetesSimples + enveloppe;
        QTest::newRow("chunked, end tag across chunks")
            << entetesChunked + chunks(enveloppe, {40, 60, 20, 9});
        QTest::newRow("interim reply first") << "HTTP/1.1 100 Continue\r\n\r\n" + entetesSimples + enveloppe;
    }
    // However the reply is cut, it completes exactly once, at the end tag.
    void assembleReponseCoupeePartout()
    {
        QFETCH(QByteArray, fil);
        qsizetype premierComplet = fil.size();
        for (qsizetype coupe = 1; coupe < fil.size(); ++coupe) {
            AssembleurRetour a;
            const auto premier = a.ajoute(QByteArrayView(fil).first(coupe));
            const qsizetype finBalise = fil.indexOf(Http::baliseFin) + qsizetype(sizeof(Http::baliseFin)) - 1;
            if (premier == AssembleurRetour::Etat::Complet) {
                QVERIFY2(coupe >= finBalise, qPrintable(QString::number(coupe)));
                premierComplet = std::min(premierComplet, coupe);
            } else {
                QCOMPARE(premier, AssembleurRetour::Etat::EnCours);
                QCOMPARE(a.ajoute(QByteArrayView(fil).sliced(coupe)), AssembleurRetour::Etat::Complet);
            }
            QCOMPARE(a.retour(), enveloppe);
            QVERIFY(a.recu().isEmpty());
        }
        // One byte at a time, it completes on the same byte as when cut there.
        AssembleurRetour a;
        qsizetype lus = 0;
        while (lus < fil.size() && a.ajoute(fil.mid(lus++, 1)) == AssembleurRetour::Etat::EnCours) {
        }
        QCOMPARE(lus, premierComplet);
        QCOMPARE(a.chunked(), fil.startsWith(entetesChunked));
        QCOMPARE(a.retour(), enveloppe);
    }
    void arrivees_data()
    {
        using E = AssembleurRetour::Etat;
        // All but the last leave the reply in progress; an empty last one stands for the server's close.
        QTest::addColumn<QByteArrayList>("arrivees");
        QTest::addColumn<AssembleurRetour::Etat>("etat");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QByteArray>("retour");
        const auto row = [](const char *nom, const QByteArrayList &arrivees, E etat, int statut,
                            const QByteArray &retour = {}) {
            QTest::newRow(nom) << arrivees << etat << statut << retour;
        };
        const QByteArray e = enveloppe, s = entetesSimples, c = entetesChunked;

        // What follows the end tag, in the same chunk or after it, is dropped.
        row("plain, text after the end tag", {s + e + "\nreste"}, E::Complet, 200, e);
        row("chunk size broken after the end tag", {c + chunks(e, {int(e.size())}, "zz\r\n")}, E::Complet,
            200, e);
        row("interim replies, then 401",
            {"HTTP/1.1 100 Continue\r\n\r\n",
             "HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\nHTTP/1.1 401 Unauthorized\r\n\r\n"},
            E::ErreurHttp, 401);
        row("endless interim replies", {QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(43000)},
            E::TropGrand, 0);
        row("HTTP error cut in its status line",
            {"HTTP/1.1 401 Unauth", "orized\r\nContent-Length: 0\r\n\r\n"}, E::ErreurHttp, 401);
        // An end tag inside an unfinished header block is not a reply.
        row("end tag in unfinished headers", {"HTTP/1.1 200 OK\r\nX-Note: </CSRP_ENVELOPPE>\r\n", "\r\n", e},
            E::Complet, 200, e);
        // The status comes from the header block alone, not from a body that arrives with it.
        row("space in the body, with the headers", {"HTTP/d\r\n\r\nx 200 " + e}, E::ErreurHttp, 0);
        // A reply ends at its length, at its last chunk or at the close, whatever its body holds.
        const QByteArray page = "<html><p>Maintenance</p></html>";
        const QByteArray longueur =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n\r\n";
        row("length reached", {longueur + page.left(9), page.mid(9) + "HTTP/1.1"}, E::Complet, 200, page);
        row("length of nothing", {"HTTP/1.1 200 OK\r\ncontent-length:  0\r\n\r\n"}, E::Complet, 200);
        row("last chunk", {c + chunks(page, {10, 21}, "0\r\n"), "\r\n"}, E::Complet, 200, page);
        row("chunked overrides a length",
            {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n" +
             chunks(page, {31})},
            E::Complet, 200, page);
        row("close after a reply without length", {s + page, ""}, E::Complet, 200, page);
        row("close before the announced length", {longueur + page.left(9), ""}, E::EnCours, 200);
        row("close in the headers", {"HTTP/1.1 200 OK\r\n", ""}, E::EnCours, 0);
        // The envelope's end, prefixed or not, in any encoding the decoder reads.
        const QByteArray prefixee = "<e:CSRP_ENVELOPPE xmlns:e=\"urn:x\"><e:CORPS/></e:CSRP_ENVELOPPE \n>";
        row("prefixed end tag", {s + prefixee.left(50), prefixee.mid(50) + "x"}, E::Complet, 200, prefixee);
        row("not the end tag", {s + "<a></XCSRP_ENVELOPPE></:CSRP_ENVELOPPE>"}, E::EnCours, 200);
        const QString texte = QString::fromLatin1(e).replace("UTF-8", "UTF-16");
        const QByteArray utf16 = QByteArray("\xff\xfe") +
                                 QByteArray(reinterpret_cast<const char *>(texte.utf16()), texte.size() * 2);
        row("UTF-16 end tag", {c + chunks(utf16, {int(utf16.size())}, "")}, E::Complet, 200, utf16);
        const QByteArray ucs4 = QStringEncoder(QStringConverter::Utf32BE)(texte);
        row("UTF-32 without mark", {s + ucs4}, E::Complet, 200, ucs4);
        // The size limit, however the reply arrives.
        const auto corps = [&e](qsizetype taille) {
            return "<!--" + QByteArray(taille - 7 - e.size(), 'x') + "-->" + e;
        };
        const QByteArray limite = corps(AssembleurRetour::tailleMax);
        row("a body of the size limit, in two arrivals", {s + limite.first(99), limite.sliced(99)},
            E::Complet, 200, limite);
        row("a body one byte over", {s + corps(AssembleurRetour::tailleMax + 1)}, E::TropGrand, 200);
    }
    void arrivees()
    {
        QFETCH(QByteArrayList, arrivees);
        QFETCH(AssembleurRetour::Etat, etat);
        QFETCH(int, statut);
        QFETCH(QByteArray, retour);
        AssembleurRetour a;
        for (qsizetype i = 0; i + 1 < arrivees.size(); ++i)
            QCOMPARE(a.ajoute(arrivees[i]), AssembleurRetour::Etat::EnCours);
        QCOMPARE(arrivees.last().isEmpty() ? a.fin() : a.ajoute(arrivees.last()), etat);
        QCOMPARE(a.statut(), statut);
        QCOMPARE(a.retour(), retour);
        QCOMPARE(a.recu().isEmpty(), etat != AssembleurRetour::Etat::EnCours);
    }
    // Validity against the inline definition only, nothing external, and bounds: entity bombs and documents
    // whose tree alone would take too long or too much memory to build. An empty reason is the parser's own.
    void acceptance_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("analysed");
        QTest::addColumn<QString>("reason");
        const auto row = [](const char *name, const QByteArray &bytes, bool analysed,
                            const char *reason = "") {
            QTest::newRow(name) << bytes << analysed << QString::fromLatin1(reason);
        };
        const QByteArray dtd =
            "<!DOCTYPE a [\n<!ELEMENT a (b)>\n<!ELEMENT b EMPTY>\n<!ATTLIST b n CDATA #REQUIRED>\n]>\n";
        row("valid", dtd + "<a><b n=\"1\"/></a>", true);
        row("missing required attribute", dtd + "<a><b/></a>", false);
        row("doctype without declarations", "<!DOCTYPE a><a/>", false);
        const QByteArray prix = "<PRIX Nature=\"PHAHT\" Valeur=\"1.50\"/>";
        const QByteArray ligne =
            "<LIGNE Num_Ligne=\"1\" Type_Codification=\"CIP39\" Code_Produit=\"3582910\" Designation=\"D\">" +
            prix.repeated(10) + "<DISPO/></LIGNE>";
        row("fifty lines of ten prices", "<a>" + ligne.repeated(50) + "</a>", true);
        row("external DTD by path", "<!DOCTYPE a SYSTEM \"/etc/hostname\"><a/>", false,
            "External DTD refused");
        row("external entity declared only",
            "<!DOCTYPE a [<!ENTITY s SYSTEM \"file:///etc/passwd\"><!ELEMENT a ANY>]><a/>", false,
            "External entity refused");
        row("unparsed entity",
            "<!DOCTYPE a [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u.bin\" NDATA n><!ELEMENT a "
            "ANY>]><a/>",
            false, "External entity refused");
        // One large entity referenced many times: little input, gigabytes once expanded.
        const QByteArray big = "<!DOCTYPE r [<!ENTITY e \"" + QByteArray(20000, 'a') +
                               "\"><!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA #IMPLIED>]>";
        row("quadratic blowup in content", big + "<r>" + QByteArray("&e;").repeated(20000) + "</r>", false);
        row("quadratic blowup in an attribute", big + "<r a=\"" + QByteArray("&e;").repeated(20000) + "\"/>",
            false);
        row("self reference", "<!DOCTYPE r [<!ENTITY a \"&a;\"><!ELEMENT r ANY>]><r>&a;</r>", false);
        QByteArray attributs, defauts;
        for (int i = 0; i < 100000; ++i)
            attributs += " a" + QByteArray::number(i) + "=\"\"";
        for (int i = 0; i < 60000; ++i)
            defauts += " a" + QByteArray::number(i) + " CDATA \"\"";
        row("100,000 attributes on one element", "<r" + attributs + "/>", false, "Too many attributes");
        row("60,000 attribute defaults", "<!DOCTYPE r [<!ATTLIST r" + defauts + ">]><r/>", false);
        row("130,000 elements", "<r>" + QByteArray("<l/>").repeated(130000) + "</r>", false);
        row("340,000 entity references in an attribute",
            "<!DOCTYPE r [<!ENTITY e \"\">]><r a=\"" + QByteArray("&e;").repeated(340000) + "\"/>", false);
        // An "=" that UTF-7 hides could not be counted beforehand.
        row("UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><r a+AD0AIgAi-/>", false);
        row("depth 200", QByteArray("<a>").repeated(200) + QByteArray("</a>").repeated(200), true);
        row("depth 100,000", QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000), false);
    }
    void acceptance()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, analysed);
        QFETCH(QString, reason);
        const Document d = Document::depuisOctets(bytes);
        QCOMPARE(d.estAnalyse(), analysed);
        if (!analysed)
            QVERIFY(!d.erreur().raison.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(d.erreur().raison, reason);
    }
    void topLevelNodes()
    {
        const Document d = Document::depuisOctets(
            "<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r ANY>]><!--c--><?pi x?><r/>");
        QVERIFY(d.estAnalyse());
        QStringList noms;
        for (const Xml::Noeud &n : d.noeudsDeTete())
            noms << n.nom();
        QCOMPARE(noms, (QStringList{"r", "#comment", "pi", "r"}));
        QVERIFY(!d.noeudsDeTete()[0].estElement());
        QVERIFY(d.noeudsDeTete()[3].estElement());
    }
};

QTEST_GUILESS_MAIN(TestProtocole)
#include "tst_protocole.moc"
