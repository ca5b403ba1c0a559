#pragma once

#include "platform/IContentController.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class CBrowserPage;

// The content object on one document of a web engine page. Each operation runs in the isolated
// script world with its arguments as JSON and waits for the answer. Once the page shows another
// document, gets read as empty and sets change nothing.
class CWebEngineContentController : public IContentController
{
public:
    // A new object on the page's current main-frame document; never null.
    static CWebEngineContentController* attach(CBrowserPage* page);

    QString getTextValue(const QString& form, const QString& name, long idx) override;
    void setTextValue(const QString& form, const QString& name, const QString& value, long idx) override;
    QString getSelectValue(const QString& form, const QString& name, QString& text, long* index) override;
    void setSelectValue(const QString& form, const QString& name, const QString& value, long idx) override;
    QString getMultiChoices(const QString& form, const QString& name, long idx) override;
    void setMultiChoices(const QString& form, const QString& name, const QString& values, long idx) override;
    QString getDivContent(QString id, long idx) override;
    void setDivContent(const QString& id, const QString& html, long idx) override;
    void setAnchorHref(const QString& form, const QString& name, const QString& href) override;
    void setAnchorContent(const QString& form, const QString& name, const QString& html) override;
    void setStyle(const QString& form, const QString& id, const QString& css) override;
    void getPageTitle(QString& title) override;
    bool findElementbyName(const QString& name) override;
    bool submitForm(const QString& name) override;
    IContentController* getFrameContent(const QString& name) override;
    QString getPageSource() override;

private:
    CWebEngineContentController(CBrowserPage* page, const QString& token, const QStringList& framePath);

    // The answer object of one operation; empty when the page did not answer or the document is gone.
    QVariantMap call(const QString& op, const QJsonArray& args);

    QPointer<CBrowserPage> m_page;
    QString m_token;
    QStringList m_framePath;
};
