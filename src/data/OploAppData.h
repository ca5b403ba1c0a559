#pragma once

#include <QString>

// The host's description of one wizard run. Hosts see only an opaque pointer and fill the
// record through the exported setters; the main routine copies it at the start of every run.
struct OploAppData
{
    static constexpr int kNameLimit = 64;
    static constexpr int kProductNameLimit = 100;
    static constexpr int kProductCodeLimit = 20;
    static constexpr int kLocaleLimit = 10;
    static constexpr int kReleaseLimit = 40;
    static constexpr int kSubReleaseLimit = 5;
    static constexpr int kPathLimit = 255;

    // Restores the defaults of every field except the three Kana texts.
    void ResetAttributes();

    int m_nMode = 0;
    bool m_bVoluntary = false;
    int m_nUsage = 0;
    QString m_szUserFirstName;
    QString m_szUserLastName;
    QString m_szUserCompany;
    QString m_szUserText4;
    QString m_szUserText5;
    QString m_szKanaText1;
    QString m_szKanaText2;
    QString m_szKanaCompany;
    QString m_szProductName;
    QString m_szProductCode;
    QString m_szRelease;
    QString m_szSubRelease;
    QString m_szMinorRelease;
    QString m_szLocale;
    QString m_szRegDataPath;
    QString m_szBannerImagePath;
    QString m_szBandImagePath;
    bool m_bNoDynamic = false;
    bool m_bNoMarketingQuestion = false;
    QChar m_chReleaseType;
    QString m_szResourceLocation;
    int m_nParentPID = -1;
};

// Copies a NUL-terminated UTF-16 text into target, cut to maxLength code units (a negative
// maximum keeps it whole; a cut never splits a surrogate pair). A null source changes nothing.
void Transform(const unsigned short* source, QString& target, int maxLength);
