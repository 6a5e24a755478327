#include "http.h"

#include <QTest>

#include <numeric>

using Http::AssembleurRetour;

namespace {

const QByteArray enveloppe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CSRP_ENVELOPPE xmlns=\"urn:x\"><CORPS>"
    "<ACTION>FIN_SERVICE</ACTION></CORPS></CSRP_ENVELOPPE>";

QByteArray chunks(const QByteArray &corps, const QList<int> &tailles, const QByteArray &fin = "0\r\n\r\n") {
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

class TestHttp : public QObject {
    Q_OBJECT
private slots:
    void decoupeUrl_data();
    void decoupeUrl();
    void requeteOctetParOctet();
    void requeteCorpsUtf8();
    void authorizationSurUneLigne();
    void statut_data();
    void statut();
    void chunkedSelonEntetes_data();
    void chunkedSelonEntetes();
    void decodeChunks_data();
    void decodeChunks();
    void decodeChunksArriveeParOctet();
    void assembleReponseCoupeePartout_data();
    void assembleReponseCoupeePartout();
    void assembleReponseOctetParOctet();
    void finDeBaliseApresLeDernierChunk();
    void erreurHttpVideLeRecu();
    void enteteSansFinPasEncoreLue();
    void retourTropGrandAbandonne();
    void statutLuDansLesEntetesSeulement();
    void chunksMalformesAbandonnes_data();
    void chunksMalformesAbandonnes();
    void ligneTropLongueQuelleQueSoitLaCoupe();
};

void TestHttp::decoupeUrl_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("utilisable");
    QTest::addColumn<QString>("hote");
    QTest::addColumn<QString>("ident");
    QTest::addColumn<QString>("chemin");

    QTest::newRow("host and two-level path")
        << "http://pharmaml.repartiteur.fr/pml/info.php" << true << "pharmaml.repartiteur.fr"
        << ""
        << "pml/info.php";
    QTest::newRow("prefix in capitals") << "HTTP://Serveur.fr/A/B" << true << "Serveur.fr"
                                        << ""
                                        << "A/B";
    QTest::newRow("user and password")
        << "http://officine:s3cr3t@pml.repart.fr/pharmaml/ws" << true << "pml.repart.fr"
        << "officine:s3cr3t"
        << "pharmaml/ws";
    QTest::newRow("second @ stays in the host") << "http://a@b@hote/x" << true << "b@hote"
                                                << "a"
                                                << "x";
    QTest::newRow("empty path") << "http://hote.fr/" << true << "hote.fr"
                                << ""
                                << "";
    QTest::newRow("port stays in the host") << "http://hote.fr:8080/pml" << true << "hote.fr:8080"
                                            << ""
                                            << "pml";
    QTest::newRow("blank in the user information") << "http://mon nom:pw@hote/p" << true << "hote"
                                                   << "mon nom:pw"
                                                   << "p";
    QTest::newRow("query kept in the path") << "http://h/p.php?a=1&b=2" << true << "h"
                                            << ""
                                            << "p.php?a=1&b=2";
    QTest::newRow("no slash after the host") << "http://hote.fr" << false << ""
                                             << ""
                                             << "";
    QTest::newRow("https") << "https://hote.fr/pml" << false << ""
                           << ""
                           << "";
    QTest::newRow("ftp") << "ftp://hote.fr/pml" << false << ""
                         << ""
                         << "";
    QTest::newRow("settings default") << "000000" << false << ""
                                      << ""
                                      << "";
    QTest::newRow("empty") << "" << false << ""
                           << ""
                           << "";
    QTest::newRow("header injected in the host") << "http://hote\r\nX-Autre: 1/pml" << false << ""
                                                 << ""
                                                 << "";
    QTest::newRow("header injected in the path") << "http://hote/pml HTTP/1.1\r\nX-Autre: 1" << false << ""
                                                 << ""
                                                 << "";
    QTest::newRow("blank in the path") << "http://hote/mon chemin" << false << ""
                                       << ""
                                       << "";
    QTest::newRow("tab in the host") << "http://ho\tte/p" << false << ""
                                     << ""
                                     << "";
    QTest::newRow("no-break space in the path") << QStringLiteral("http://hote/a\u00a0b") << false << ""
                                                << ""
                                                << "";
    QTest::newRow("DEL in the path") << QStringLiteral("http://hote/a\u007fb") << false << ""
                                     << ""
                                     << "";
}

void TestHttp::decoupeUrl() {
    QFETCH(QString, url);
    QFETCH(bool, utilisable);
    const auto u = Http::decoupeUrl(url);
    QCOMPARE(u.has_value(), utilisable);
    if (!u)
        return;
    QFETCH(QString, hote);
    QFETCH(QString, ident);
    QFETCH(QString, chemin);
    QCOMPARE(u->hote, hote);
    QCOMPARE(u->ident, ident);
    QCOMPARE(u->chemin, chemin);
}

void TestHttp::requeteOctetParOctet() {
    const QByteArray corps(300, 'x');
    QCOMPARE(Http::requete({"pml.fr", "", "a/b.php"}, "jbRS0FUm//7Dq2m4sJg0rQ==", corps),
             "POST /a/b.php HTTP/1.1\r\n"
             "Content-Type: text/xml; charset=\"utf-8\"\r\n"
             "Content-pharmaML: jbRS0FUm//7Dq2m4sJg0rQ==\r\n"
             "Host: pml.fr\r\n"
             "Content-Length: 300\r\n"
             "\r\n" +
                 corps + "\r\n");
    QCOMPARE(Http::requete({"h", "Aladdin:open sesame", ""}, "E", "<a/>"),
             "POST / HTTP/1.1\r\n"
             "Content-Type: text/xml; charset=\"utf-8\"\r\n"
             "Content-pharmaML: E\r\n"
             "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
             "Host: h\r\n"
             "Content-Length: 4\r\n"
             "\r\n"
             "<a/>\r\n");
}

void TestHttp::requeteCorpsUtf8() {
    const QByteArray corps = QStringLiteral("<a b=\"Pharmacie de l'Étoile\"/>").toUtf8();
    const QByteArray r = Http::requete({"h", "", "p"}, "E", corps);
    QVERIFY(r.contains("Content-Length: 31\r\n\r\n"));
    QVERIFY(r.endsWith("\r\n\r\n" + corps + "\r\n"));
}

void TestHttp::authorizationSurUneLigne() {
    // Beyond 57 bytes, MIME-style Base64 would break the line and end the header early.
    const QString ident = QString(40, u'u') + u':' + QString(40, u'p');
    const QByteArray r = Http::requete({"h", ident, "p"}, "E", "<a/>");
    const qsizetype debut = r.indexOf("Authorization: Basic ");
    QVERIFY(debut > 0);
    const QByteArray ligne = r.mid(debut, r.indexOf("\r\n", debut) - debut);
    QCOMPARE(ligne.size(), qsizetype(21 + 108));
    QCOMPARE(QByteArray::fromBase64(ligne.mid(21)), ident.toLatin1());
    QVERIFY(r.contains(ligne + "\r\nHost: h\r\n"));
}

void TestHttp::statut_data() {
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<int>("code");
    QTest::newRow("200") << QByteArray("HTTP/1.1 200 OK\r\n\r\n") << 200;
    QTest::newRow("401") << QByteArray("HTTP/1.1 401 Unauthorized\r\n") << 401;
    QTest::newRow("HTTP/1.0 500") << QByteArray("HTTP/1.0 500 Internal Server Error") << 500;
    QTest::newRow("no space: first three") << QByteArray("302") << 302;
    QTest::newRow("not a number") << QByteArray("HTTP/1.1 OK 200") << 0;
    QTest::newRow("short after the space") << QByteArray("HTTP/1.1 20") << 20;
    QTest::newRow("nothing after the space") << QByteArray("HTTP/1.1 ") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestHttp::statut() {
    QFETCH(QByteArray, texte);
    QFETCH(int, code);
    QCOMPARE(Http::statut(texte), code);
}

void TestHttp::chunkedSelonEntetes_data() {
    QTest::addColumn<QByteArray>("entetes");
    QTest::addColumn<bool>("chunked");
    QTest::newRow("usual") << QByteArray("Transfer-Encoding: chunked") << true;
    QTest::newRow("lower-case name, capital value") << QByteArray("transfer-encoding: Chunked") << true;
    QTest::newRow("no blank, capitals") << QByteArray("TRANSFER-ENCODING:CHUNKED") << true;
    QTest::newRow("after another coding") << QByteArray("Transfer-Encoding: gzip, chunked") << true;
    QTest::newRow("two header lines")
        << QByteArray("Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked") << true;
    QTest::newRow("absent") << QByteArray("Content-Length: 12") << false;
    QTest::newRow("another header's name ends alike") << QByteArray("X-Transfer-Encoding: chunked") << false;
    QTest::newRow("identity") << QByteArray("Transfer-Encoding: identity") << false;
}

void TestHttp::chunkedSelonEntetes() {
    QFETCH(QByteArray, entetes);
    QFETCH(bool, chunked);
    const auto e =
        Http::litEntetes("HTTP/1.1 200 OK\r\n" + entetes + "\r\n\r\nTransfer-Encoding: chunked\r\n");
    QVERIFY(e.has_value());
    QCOMPARE(e->statut, 200);
    QCOMPARE(e->chunked, chunked);
    QCOMPARE(e->longueur, qsizetype(17 + entetes.size() + 4));
}

void TestHttp::decodeChunks_data() {
    QTest::addColumn<QByteArray>("fil");
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<bool>("termine");
    QTest::addColumn<bool>("malforme");

    QTest::newRow("two chunks") << QByteArray("5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n")
                                << QByteArray("hello world") << true << false;
    QTest::newRow("sizes in both cases") << QByteArray("a\r\n0123456789\r\nB\r\nabcdefghijk\r\n0\r\n\r\n")
                                         << QByteArray("0123456789abcdefghijk") << true << false;
    QTest::newRow("extensions") << QByteArray("5;name=\"va;lue\"\r\nhello\r\n1 ; x\r\n!\r\n0;fin=1\r\n\r\n")
                                << QByteArray("hello!") << true << false;
    QTest::newRow("trailers") << QByteArray("3\r\nabc\r\n0\r\nX-Controle: ok\r\nX-Autre: 2\r\n\r\n")
                              << QByteArray("abc") << true << false;
    QTest::newRow("leading zeros") << QByteArray("0003\r\nabc\r\n000\r\n\r\n") << QByteArray("abc") << true
                                   << false;
    QTest::newRow("data holding CR LF")
        << QByteArray("4\r\n\r\n\r\n\r\n0\r\n\r\n") << QByteArray("\r\n\r\n") << true << false;
    QTest::newRow("cut inside a chunk") << QByteArray("1a\r\nabcdefghijklmnopqrstuvwxyz\r\n5\r\nABC")
                                        << QByteArray("abcdefghijklmnopqrstuvwxyzABC") << false << false;
    QTest::newRow("no size") << QByteArray("xyz\r\nabc\r\n") << QByteArray() << false << true;
    QTest::newRow("data longer than announced")
        << QByteArray("2\r\nabc\r\n0\r\n\r\n") << QByteArray("ab") << false << true;
}

void TestHttp::decodeChunks() {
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

void TestHttp::decodeChunksArriveeParOctet() {
    const QByteArray fil = "5;a=b\r\nhello\r\nA\r\n0123456789\r\n0\r\nT: v\r\n\r\n";
    Http::DecodeurChunks d;
    for (qsizetype i = 1; i <= fil.size(); ++i)
        d.avance(QByteArrayView(fil).first(i));
    QCOMPARE(d.donnees(), QByteArray("hello0123456789"));
    QVERIFY(d.termine());
}

void TestHttp::assembleReponseCoupeePartout_data() {
    QTest::addColumn<QByteArray>("fil");
    QTest::newRow("plain") << entetesSimples + enveloppe;
    QTest::newRow("chunked, end tag across chunks") << entetesChunked + chunks(enveloppe, {40, 60, 20, 9});
    QTest::newRow("chunked, capital sizes and extensions")
        << entetesChunked + QByteArray::number(enveloppe.size(), 16).toUpper() + ";x=1\r\n" + enveloppe +
               "\r\n0;fin\r\nTrailer: 1\r\n\r\n";
}

// However the reply is cut into two arrivals, it completes exactly once, at the end tag.
void TestHttp::assembleReponseCoupeePartout() {
    QFETCH(QByteArray, fil);
    for (qsizetype coupe = 1; coupe < fil.size(); ++coupe) {
        AssembleurRetour a;
        const auto premier = a.ajoute(QByteArrayView(fil).first(coupe));
        const qsizetype finBalise = fil.indexOf(Http::baliseFin) + qsizetype(sizeof(Http::baliseFin)) - 1;
        if (premier == AssembleurRetour::Etat::Complet) {
            QVERIFY2(coupe >= finBalise, qPrintable(QString::number(coupe)));
        } else {
            QCOMPARE(premier, AssembleurRetour::Etat::EnCours);
            QCOMPARE(a.ajoute(QByteArrayView(fil).sliced(coupe)), AssembleurRetour::Etat::Complet);
        }
        QCOMPARE(a.retour(), enveloppe);
        QVERIFY(a.recu().isEmpty());
    }
}

void TestHttp::assembleReponseOctetParOctet() {
    const QByteArray fil = entetesChunked + chunks(enveloppe, {7, 100, 1, 21});
    AssembleurRetour a;
    qsizetype i = 0;
    for (; i < fil.size(); ++i) {
        if (a.ajoute(fil.mid(i, 1)) != AssembleurRetour::Etat::EnCours)
            break;
    }
    QVERIFY(a.chunked());
    QCOMPARE(a.retour(), enveloppe);
    QVERIFY(i < fil.size() - 5); // complete at the end tag, before the last chunk
}

void TestHttp::finDeBaliseApresLeDernierChunk() {
    // What follows the end tag, in the same chunk or after it, is dropped.
    AssembleurRetour a;
    QCOMPARE(a.ajoute(entetesChunked + chunks(enveloppe + "\r\n\r\n", {int(enveloppe.size()) + 4})),
             AssembleurRetour::Etat::Complet);
    QCOMPARE(a.retour(), enveloppe);
    AssembleurRetour b;
    QCOMPARE(b.ajoute(entetesSimples + enveloppe + "\nreste"), AssembleurRetour::Etat::Complet);
    QCOMPARE(b.retour(), enveloppe);
}

void TestHttp::erreurHttpVideLeRecu() {
    AssembleurRetour a;
    QCOMPARE(a.ajoute("HTTP/1.1 401 Unauth"), AssembleurRetour::Etat::EnCours);
    QCOMPARE(a.ajoute("orized\r\nContent-Length: 0\r\n\r\n"), AssembleurRetour::Etat::ErreurHttp);
    QCOMPARE(a.statut(), 401);
    QVERIFY(a.recu().isEmpty());
}

void TestHttp::enteteSansFinPasEncoreLue() {
    // An end tag inside an unfinished header block is not a reply.
    AssembleurRetour a;
    QCOMPARE(a.ajoute("HTTP/1.1 200 OK\r\nX-Note: </CSRP_ENVELOPPE>\r\n"), AssembleurRetour::Etat::EnCours);
    QCOMPARE(a.ajoute("\r\n"), AssembleurRetour::Etat::EnCours);
    QCOMPARE(a.ajoute(enveloppe), AssembleurRetour::Etat::Complet);
    QCOMPARE(a.retour(), enveloppe);
}

void TestHttp::retourTropGrandAbandonne() {
    AssembleurRetour a;
    QCOMPARE(a.ajoute(entetesSimples), AssembleurRetour::Etat::EnCours);
    const QByteArray bloc(1024 * 1024, ' ');
    for (int i = 0; i < 15; ++i)
        QCOMPARE(a.ajoute(bloc), AssembleurRetour::Etat::EnCours);
    QCOMPARE(a.ajoute(bloc.left(bloc.size() - entetesSimples.size())), AssembleurRetour::Etat::EnCours);
    QCOMPARE(a.recu().size(), AssembleurRetour::tailleMax);
    QCOMPARE(a.ajoute(" "), AssembleurRetour::Etat::TropGrand);
    QVERIFY(a.recu().isEmpty());
}

// The status comes from the header block: a space in the body must not change it, whether the body
// arrives with the headers or after them.
void TestHttp::statutLuDansLesEntetesSeulement() {
    const QByteArray fil = "HTTP/d\r\n\r\nx 200 " + enveloppe;
    AssembleurRetour entier;
    QCOMPARE(entier.ajoute(fil), AssembleurRetour::Etat::ErreurHttp);
    QCOMPARE(entier.statut(), 0);
    AssembleurRetour coupe;
    QCOMPARE(coupe.ajoute(fil.first(10)), AssembleurRetour::Etat::ErreurHttp);
    QCOMPARE(coupe.statut(), 0);
}

void TestHttp::chunksMalformesAbandonnes_data() {
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<AssembleurRetour::Etat>("etat");
    QTest::newRow("size not hexadecimal") << "zz\r\n" + enveloppe << AssembleurRetour::Etat::Malforme;
    QTest::newRow("data longer than announced") << "5\r\n" + enveloppe + "\r\n"
                                                << AssembleurRetour::Etat::Malforme;
    QTest::newRow("broken after the end tag")
        << chunks(enveloppe, {int(enveloppe.size())}, "zz\r\n") << AssembleurRetour::Etat::Complet;
}

// Once the framing breaks, the end tag can never come: the reply is given up at once.
void TestHttp::chunksMalformesAbandonnes() {
    QFETCH(QByteArray, corps);
    QFETCH(AssembleurRetour::Etat, etat);
    AssembleurRetour a;
    QCOMPARE(a.ajoute(entetesChunked + corps), etat);
    QVERIFY(a.recu().isEmpty());
    if (etat == AssembleurRetour::Etat::Complet)
        QCOMPARE(a.retour(), enveloppe);
}

// A size line longer than any the decoder waits for is refused even when it arrives whole.
void TestHttp::ligneTropLongueQuelleQueSoitLaCoupe() {
    const QByteArray fil = "5" + QByteArray(9000, ' ') + "\r\nhello\r\n0\r\n\r\n";
    Http::DecodeurChunks entier;
    entier.avance(fil);
    QVERIFY(entier.malforme());
    Http::DecodeurChunks parMorceaux;
    for (qsizetype i = 1000; i < fil.size(); i += 1000)
        parMorceaux.avance(QByteArrayView(fil).first(i));
    parMorceaux.avance(fil);
    QVERIFY(parMorceaux.malforme());
    QVERIFY(entier.donnees().isEmpty() && parMorceaux.donnees().isEmpty());
}

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
