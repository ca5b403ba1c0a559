#include "data/TextFunctions.h"
#include "data/Utilities.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

class tst_TextFunctions : public QObject
{
    Q_OBJECT

private slots:
    void wideWidth_data();
    void wideWidth();
    void urlEncode_data();
    void urlEncode();
    void urlEncodeRoundTrip_data();
    void urlEncodeRoundTrip();
    void codePage();
    void toJSString_data();
    void toJSString();
    void stripSpaceAndCR_data();
    void stripSpaceAndCR();
    void removeXMLSpecialCharacters_data();
    void removeXMLSpecialCharacters();
};

void tst_TextFunctions::wideWidth_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full-width A") << QStringView(u"\uFF21").toString() << "A";
    QTest::newRow("full-width 1") << QStringView(u"\uFF11").toString() << "1";
    QTest::newRow("full-width tilde") << QStringView(u"\uFF5E").toString() << "~";
    QTest::newRow("full-width exclamation") << QStringView(u"\uFF01").toString() << "!";
    QTest::newRow("U+FF00 becomes a blank") << QStringView(u"\uFF00").toString() << " ";
    QTest::newRow("U+FF5F stays") << QStringView(u"\uFF5F").toString() << QStringView(u"\uFF5F").toString();
    QTest::newRow("ideographic space") << QStringView(u"\u3000").toString() << " ";
    QTest::newRow("half-width katakana stays") << QStringView(u"\uFF71\uFF9F").toString() << QStringView(u"\uFF71\uFF9F").toString();
    QTest::newRow("mixed") << QStringView(u"\uFF34\uFF4F\uFF4B\uFF59\uFF4F\u30001-2").toString() << "Tokyo 1-2";
    QTest::newRow("NUL characters stay") << QStringView(u"a\0b", 3).toString() << QStringView(u"a\0b", 3).toString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_TextFunctions::wideWidth()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(WideWidth2HalfWidth(input), expected);
}

void tst_TextFunctions::urlEncode_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain path unchanged") << "/tmp/KTa1B2c3/" << "/tmp/KTa1B2c3/";
    QTest::newRow("blank") << "/tmp/my folder/" << "/tmp/my%20folder/";
    QTest::newRow("non-ASCII as UTF-8") << QStringView(u"/tmp/caf\u00e9/").toString() << "/tmp/caf%C3%A9/";
    QTest::newRow("hash") << "/tmp/a#b/" << "/tmp/a%23b/";
    QTest::newRow("question mark") << "/tmp/a?b/" << "/tmp/a%3Fb/";
    QTest::newRow("ampersand and equals") << "/tmp/a&p=b/" << "/tmp/a%26p%3Db/";
    QTest::newRow("percent") << "/tmp/a%20b/" << "/tmp/a%2520b/";
    QTest::newRow("plus") << "/tmp/a+b/" << "/tmp/a%2Bb/";
    QTest::newRow("file URL keeps scheme") << "file:///home/u/AB9en_USRegInfo.html"
                                           << "file:///home/u/AB9en_USRegInfo.html";
    QTest::newRow("empty") << QString() << QString();
}

void tst_TextFunctions::urlEncode()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::URLEncode(input), expected);
}

void tst_TextFunctions::urlEncodeRoundTrip_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("every awkward character") << QStringView(u"/tmp/KT x#y?z&a=b%c+d;e,f'g\u00e9\U0001F600/").toString();
    QTest::newRow("looks encoded") << "/tmp/%41%2F/";
    QTest::newRow("plain") << "/tmp/KTabcdef/";
}

// The page reads its folder back from "?p=" as a query parameter would be decoded.
void tst_TextFunctions::urlEncodeRoundTrip()
{
    QFETCH(QString, folder);
    const QUrl url(QStringLiteral("file:///x/Webdepot/KTRegVol.html?p=") + Utilities::URLEncode(folder));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded), folder);
    QCOMPARE(QUrl::fromPercentEncoding(Utilities::URLEncode(folder).toLatin1()), folder);
}

void tst_TextFunctions::codePage()
{
    QCOMPARE(Utilities::GetCodePageISO(), QStringLiteral("UTF-16"));
}

void tst_TextFunctions::toJSString_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("backslash then quote") << "\\\"" << "&#92;&#34;";
    QTest::newRow("apostrophe stays") << "O'Neil" << "O'Neil";
    QTest::newRow("ampersand") << "A&B" << "A&#38;B";
    QTest::newRow("no double escaping") << "&#34;" << "&#38;#34;";
    QTest::newRow("line breaks") << "a\r\nb" << "a&#13;&#10;b";
    QTest::newRow("line and paragraph separators") << QStringView(u"a\u2028b\u2029c").toString() << "a&#8232;b&#8233;c";
    QTest::newRow("markup") << "</script><b>" << "&#60;/script&#62;&#60;b&#62;";
    QTest::newRow("plain text unchanged") << QStringView(u"M\u00fcller GmbH 42").toString() << QStringView(u"M\u00fcller GmbH 42").toString();
}

void tst_TextFunctions::toJSString()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::toJSString(input), expected);
}

void tst_TextFunctions::stripSpaceAndCR_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("only blanks and breaks") << " \r\n \n\r " << QString();
    QTest::newRow("tab and ideographic space stay") << QStringView(u"a \tb\u3000c\r\n").toString() << QStringView(u"a\tb\u3000c").toString();
    QTest::newRow("phone") << "0 30 / 12 34" << "030/1234";
    QTest::newRow("empty") << QString() << QString();
}

void tst_TextFunctions::stripSpaceAndCR()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    Utilities::stripSpaceAndCR(input);
    QCOMPARE(input, expected);
}

void tst_TextFunctions::removeXMLSpecialCharacters_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR LF") << "\r\n" << "&#13;&#10;";
    QTest::newRow("ampersand") << "a&b" << "a&amp;b";
    QTest::newRow("all markup") << "\"'<>\\" << "&quot;&apos;&lt;&gt;&#92;";
    QTest::newRow("third character NUL") << QStringView(u"ab\0cd", 5).toString() << "ab";
    QTest::newRow("first character NUL") << QStringView(u"\0ab", 3).toString() << QString();
    QTest::newRow("tab stays") << "a\tb" << "a\tb";
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("control characters dropped") << QStringView(u"a\u0001b\u001Fc\u000Bd").toString() << "abcd";
    QTest::newRow("non-characters dropped") << QStringView(u"a\uFFFEb\uFFFFc").toString() << "abc";
    QTest::newRow("lone surrogates dropped") << QString(QChar(u'a')) + QChar(0xD800) + QChar(u'b') + QChar(0xDC00) << "ab";
    QTest::newRow("surrogate pair kept") << QString::fromUcs4(U"x\U0001F600y") << QString::fromUcs4(U"x\U0001F600y");
    QTest::newRow("non-ASCII kept") << QStringView(u"\u5c71\u7530 \u00e9").toString() << QStringView(u"\u5c71\u7530 \u00e9").toString();
}

void tst_TextFunctions::removeXMLSpecialCharacters()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::RemoveXMLSpecialCharacters(input), expected);
}

QTEST_GUILESS_MAIN(tst_TextFunctions)
#include "tst_TextFunctions.moc"
