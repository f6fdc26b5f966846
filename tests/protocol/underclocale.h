#ifndef TESTS_PROTOCOL_UNDERCLOCALE_H
#define TESTS_PROTOCOL_UNDERCLOCALE_H

// Runs a fixture's tests under the C locale, where Qt's locale codec is Latin-1, not UTF-8:
// protocol files must be UTF-8 all the same.

#include <QString>
#include <QTextCodec>

#include <clocale>

template <class Base>
class UnderCLocale : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        saved = QTextCodec::codecForLocale();
        std::setlocale(LC_ALL, "C");
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    }
    void TearDown() override {
        QTextCodec::setCodecForLocale(saved);
        Base::TearDown();
    }
    QTextCodec* saved = nullptr;
};

// A protocol name beyond ASCII: German, the micro sign and Chinese.
inline QString nonAsciiName() {
    return QString::fromUtf8("Str\xC3\xB6me \xC2\xB5" "A \xE9\x9B\xBB\xE6\xB5\x81");
}

#endif
