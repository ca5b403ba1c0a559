#include "platform/CWebEngineContentController.h"

#include "platform/CBrowserPage.h"
#include "platform/ContentScript.h"

#include <QJsonDocument>
#include <QUuid>

namespace {

QString scriptCall(const QString& function, const QJsonArray& args)
{
    const QString json = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    return contentScriptSource() + QStringLiteral("\n;window.__ktc.%1.apply(null, %2);").arg(function, json);
}

QJsonValue index(long idx)
{
    return QJsonValue(static_cast<qint64>(idx));
}

} // namespace

CWebEngineContentController::CWebEngineContentController(CBrowserPage* page, const QString& token,
                                                         const QStringList& framePath)
    : m_page(page)
    , m_token(token)
    , m_framePath(framePath)
{
}

CWebEngineContentController* CWebEngineContentController::attach(CBrowserPage* page)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (page)
        page->evaluate(scriptCall(QStringLiteral("attach"), QJsonArray{token}));
    return new CWebEngineContentController(page, token, {});
}

QVariantMap CWebEngineContentController::call(const QString& op, const QJsonArray& args)
{
    if (!m_page)
        return {};
    const QJsonArray all{m_token, QJsonArray::fromStringList(m_framePath), op, args};
    const QVariantMap answer = m_page->evaluate(scriptCall(QStringLiteral("run"), all)).toMap();
    return answer.value(QStringLiteral("ok")).toBool() ? answer : QVariantMap();
}

QString CWebEngineContentController::getTextValue(const QString& form, const QString& name, long idx)
{
    return call(QStringLiteral("getTextValue"), {form, name, index(idx)}).value(QStringLiteral("v")).toString();
}

void CWebEngineContentController::setTextValue(const QString& form, const QString& name, const QString& value,
                                               long idx)
{
    call(QStringLiteral("setTextValue"), {form, name, value, index(idx)});
}

QString CWebEngineContentController::getSelectValue(const QString& form, const QString& name, QString& text,
                                                    long* idx)
{
    const QVariantMap answer = call(QStringLiteral("getSelectValue"), {form, name});
    text = answer.value(QStringLiteral("t")).toString();
    if (answer.value(QStringLiteral("found")).toBool() && idx)
        *idx = static_cast<long>(answer.value(QStringLiteral("i")).toLongLong());
    return answer.value(QStringLiteral("v")).toString();
}

void CWebEngineContentController::setSelectValue(const QString& form, const QString& name, const QString& value,
                                                 long idx)
{
    call(QStringLiteral("setSelectValue"), {form, name, value, index(idx)});
}

QString CWebEngineContentController::getMultiChoices(const QString& form, const QString& name, long idx)
{
    return call(QStringLiteral("getMultiChoices"), {form, name, index(idx)}).value(QStringLiteral("v")).toString();
}

void CWebEngineContentController::setMultiChoices(const QString& form, const QString& name, const QString& values,
                                                  long idx)
{
    call(QStringLiteral("setMultiChoices"), {form, name, values, index(idx)});
}

QString CWebEngineContentController::getDivContent(QString id, long idx)
{
    return call(QStringLiteral("getDivContent"), {id, index(idx)}).value(QStringLiteral("v")).toString();
}

void CWebEngineContentController::setDivContent(const QString& id, const QString& html, long idx)
{
    call(QStringLiteral("setDivContent"), {id, html, index(idx)});
}

void CWebEngineContentController::setAnchorHref(const QString& form, const QString& name, const QString& href)
{
    call(QStringLiteral("setAnchorHref"), {form, name, href});
}

void CWebEngineContentController::setAnchorContent(const QString& form, const QString& name, const QString& html)
{
    call(QStringLiteral("setAnchorContent"), {form, name, html});
}

void CWebEngineContentController::setStyle(const QString& form, const QString& id, const QString& css)
{
    call(QStringLiteral("setStyle"), {form, id, css});
}

void CWebEngineContentController::getPageTitle(QString& title)
{
    title = call(QStringLiteral("getPageTitle"), {}).value(QStringLiteral("v")).toString();
}

bool CWebEngineContentController::findElementbyName(const QString& name)
{
    return call(QStringLiteral("findElementbyName"), {name}).value(QStringLiteral("v")).toBool();
}

bool CWebEngineContentController::submitForm(const QString& name)
{
    return call(QStringLiteral("submitForm"), {name}).value(QStringLiteral("v")).toBool();
}

IContentController* CWebEngineContentController::getFrameContent(const QString& name)
{
    if (!call(QStringLiteral("hasFrame"), {name}).value(QStringLiteral("v")).toBool())
        return nullptr;
    return new CWebEngineContentController(m_page, m_token, m_framePath + QStringList{name});
}

QString CWebEngineContentController::getPageSource()
{
    return call(QStringLiteral("getPageSource"), {}).value(QStringLiteral("v")).toString();
}
