/*
 * Turns the registration server's answer pages into wizard steps. When a server page has loaded,
 * its fields are read into the data record, which yields a result number and a process stage; the
 * documents are then rewritten and the stage selects the local page to show. Before a navigation,
 * the target name selects the next handler, and a web request without a connection is diverted to
 * the connect page. The stage in the record links both halves: it is set while an answer is read
 * and consulted again when the browser leaves that page.
 */
#include "pages/CDynamicPage.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CBeginRegPage.h"
#include "pages/CBeginVoluntaryPage.h"
#include "pages/CConnectPage.h"
#include "pages/CContactNorvexPage.h"
#include "pages/CCountryPage.h"
#include "pages/CEndingPage.h"
#include "pages/CHandlerSupport.h"
#include "pages/CKTProcessingErrorPage.h"
#include "pages/CKTRegConfirmedPage.h"
#include "pages/CKTTimeoutPage.h"
#include "platform/IContentController.h"
#include "wizard/CPortalWnd.h"
#include "wizard/Pages.h"

#include <QDir>
#include <QUrl>

#include <limits>

namespace {

// The record holds these as plain integers and they are also compared by order: a stage above
// StageFinish is handled as StageNone. The value 3 has no name and ends in the default branches,
// which do nothing.
enum Stage {
    StageNone = 0,
    StageFinal = 1,
    StagePassive = 2,
    StageClose = 4,
    StageFailure = 5,
    StageTimeout = 6,
    StageResend = 7,
    StageRegSucceed = 8,
    StageLater = 9,
    StageNever = 10,
    StageFinish = 11
};

// Stands for an answer without a usable verdict, such as a missing document or an error text that
// is not a number. Being non-zero, it leads to the error page in the final stage.
constexpr int kNoResult = 901;
// Used when the stage says failure or timeout but the page names no error.
constexpr int kFailedWithoutNumber = 15;
const QString kProdRegFormName = QStringLiteral("prodRegForm");
const QString kRegInfoLink = QStringLiteral("ktreginfo");
const QString kContactLink = QStringLiteral("ktcontactnorvex");

bool carriesCustomerInfo(IContentController* content)
{
    return content->getTextValue(oploFormName, ServerCustomerInfo, 0).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// A link the dialog intercepts: the local file's URL, correctly encoded, under the "fakefile" scheme.
QString fakeFileURL(const QString& path, const QString& encodedQuery = QString())
{
    QUrl url = QUrl::fromLocalFile(QDir::fromNativeSeparators(path));
    // A null query adds nothing. TolerantMode keeps percent sequences that are already encoded, so
    // %20 does not become %2520.
    if (!encodedQuery.isNull())
        url.setQuery(encodedQuery, QUrl::TolerantMode);
    return FAKEFILE + url.toString(QUrl::FullyEncoded).mid(url.scheme().size());
}

}

bool CDynamicPage::parseErrorNumber(const QString& text, int* number)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    // The range is checked before the cast: 2147483647 is accepted, while 2147483648 fits an
    // unsigned int but not an int and is refused. On failure *number is left untouched.
    if (!ok || value > uint(std::numeric_limits<int>::max()))
        return false;
    *number = int(value);
    return true;
}

bool CDynamicPage::isServerPage(const QString& url) const
{
    return url.compare(m_pPortalWnd->serverURL(), Qt::CaseInsensitive) == 0 || Utilities::IsWebAddress(url);
}

void CDynamicPage::processDocComplete(QString url)
{
    // Stored before the early returns, because processBeforeNavigate compares it with the server
    // address to learn whether the user is leaving the server's page.
    m_szLastURL = url;
    CPortalWnd* dialog = m_pPortalWnd;
    if (!dialog)
        return;
    if (!isServerPage(url)) {
        CHandlerSupport::SetTitleFromPage(*this);
        return;
    }

    Utilities* utilities = dialog->getUtilities();
    CInternalData* data = dialog->getInternalData();
    // Runs first, because it fills the record and can change the stage that the switch below works
    // on.
    const int result = processCatchDoc(m_pContent);

    utilities->CreateVarInputFile();
    if (utilities->m_nMode == 6)
        utilities->UpdateRegInfoHTML();
    else
        utilities->CreateRegInfoHTML();
    utilities->CreateRegEmailXML();

    // Only this local copy is corrected: a stored stage of 12 is handled as StageNone here but
    // stays 12 in the record.
    int stage = data->m_nProcessStage;
    if (stage > StageFinish)
        stage = StageNone;
    switch (stage) {
    case StageNone:
    case StageFinal:
        // Zero comes from a dynamic form without an error text, or from an error field that reads
        // as 0. Only then is the record saved here.
        if (result == 0) {
            data->Save();
            utilities->processEndDocumentComplete(utilities->m_nMode != 6 ? KTRegConfirmed : EndingPage, dialog);
        } else {
            // The stage changes after the first CreateVarInputFile call, so the file is written
            // again before the error page is requested.
            data->m_nProcessStage = StageFinal;
            utilities->CreateVarInputFile();
            utilities->processEndDocumentComplete(KTProcessingError, dialog);
        }
        break;
    case StageClose:
        utilities->processEndDocumentComplete(CancelWithoutAskingPage, dialog);
        break;
    case StageFailure:
        utilities->processEndDocumentComplete(KTTimeout, dialog);
        break;
    case StageResend:
        // Stage and mail status are reset before the file and the package are built again; then
        // the wizard returns to its start page.
        data->m_nProcessStage = StageNone;
        data->m_nEmailStatus = 0;
        utilities->CreateVarInputFile();
        utilities->CreateThinPackage();
        utilities->processEndDocumentComplete(data->m_szStartPage, dialog);
        break;
    case StageLater:
    case StageNever:
    case StageFinish:
        utilities->processEndDocumentComplete(QuitPage, dialog);
        break;
    default:
        // StagePassive, StageTimeout and StageRegSucceed leave the server's page on screen; a
        // timeout is acted on at the next navigation instead.
        break;
    }
}

// Tells three kinds of answer apart: a page without the form, a form that is not dynamic (or
// m_bNoDynamic is set), and a dynamic form. Each gives a provisional result, which an error text
// from the page then overrides.
int CDynamicPage::processCatchDoc(IContentController* content)
{
    CInternalData* data = m_pPortalWnd->getInternalData();
    Utilities* utilities = m_pPortalWnd->getUtilities();
    if (!content) {
        // The stage stays as it is, and the detail of an earlier error is cleared so that it does
        // not accompany the new number.
        data->m_nErrorNum = kNoResult;
        data->m_szErrorDetail.clear();
        return kNoResult;
    }
    if (data->m_bDebugOplo)
        utilities->CreateDebugOploHTML(content->getPageSource());

    int result = 0;
    QString error;
    QString subError;
    if (!content->findElementbyName(oploFormName)) {
        // A page without the form breaks off an exchange under way, so its stage becomes a
        // failure. StageNone and StageFinal stay, and processDocComplete judges them by the result
        // number.
        if (data->m_nProcessStage != StageNone && data->m_nProcessStage != StageFinal)
            data->m_nProcessStage = StageFailure;
        error = content->getTextValue(QString(), ServerError, 0);
        subError = content->getTextValue(QString(), ServerSubError, 0);
        const QString custId = content->getTextValue(QString(), CustIDField, 0);
        // In the final stage an id is accepted only if the country is already JP. In other stages
        // the id itself makes the record a JP one: " 123 " stores "123" and sets the country.
        if (data->m_nProcessStage == StageFinal) {
            if (data->country == QLatin1String("JP") && !custId.isEmpty())
                data->custid = custId.trimmed();
        } else if (!custId.isEmpty()) {
            data->custid = custId.trimmed();
            data->country = QStringLiteral("JP");
        }
        result = kNoResult;
    } else if (content->getTextValue(oploFormName, DynamicField, 0).compare(szFALSE, Qt::CaseInsensitive) == 0
               || utilities->m_bNoDynamic) {
        error = content->getTextValue(oploFormName, ServerError, 0);
        subError = content->getTextValue(oploFormName, ServerSubError, 0);
        const QString message = content->getTextValue(oploFormName, ServerErrorMsg, 0);
        if (!message.isEmpty())
            data->m_szErrorMsg = message;
        // Such an answer ends the exchange, whatever stage was stored before.
        data->m_nProcessStage = StageFinal;
        if (utilities->m_nMode != 6) {
            // The targets are references into the record, so the loop writes its fields directly;
            // an empty answer leaves the stored value alone.
            const struct { const QString& field; QString& target; } stored[] = {
                {AssetIDField, data->m_szAssetID},
                {UserIDField, data->m_szUserID},
                {SurveyTextField, data->m_szSurveyText},
                {SurveyURLField, data->m_szSurveyURL},
            };
            for (const auto& s : stored) {
                const QString value = content->getTextValue(oploFormName, s.field, 0);
                if (!value.isEmpty())
                    s.target = value;
            }
        }
        if (carriesCustomerInfo(content))
            getCustomerInfo(content);
        // Provisional: without an error text this answer counts as failed, while an error field of
        // "0" turns it into a success below.
        result = kNoResult;
    } else {
        // The stage must be set before the tests that follow, which look at the stage of this page
        // and not of the previous one.
        data->SetProcessStage(content->getTextValue(oploFormName, PageTypeField, 0));
        data->m_szSessionID = content->getTextValue(oploFormName, SessionIDField, 0);
        if (data->m_nProcessStage == StageRegSucceed) {
            if (carriesCustomerInfo(content))
                getCustomerInfo(content);
            const QString infoPage = QDir(data->m_szRegDataPath).filePath(utilities->GetRegInfoHTML());
            // The visible path is HTML-escaped, since a folder name may hold an ampersand; the
            // link target below is URL-encoded instead.
            content->setAnchorContent(kProdRegFormName, kRegInfoLink, infoPage.toHtmlEscaped());
            content->setAnchorHref(kProdRegFormName, kRegInfoLink, fakeFileURL(infoPage));
            content->setAnchorHref(kProdRegFormName, kContactLink,
                                   fakeFileURL(utilities->GetFullFilename(WebdepotFolder + ContactNorvexPage),
                                               QStringLiteral("p=") + data->m_szEncodedTempPath));
        }
        result = 0;
    }

    // The error text wins over each provisional result: "0" gives success even without a form,
    // "12" gives 12, and "E5" or "-1" gives kNoResult.
    if (!error.isEmpty()) {
        // Only a plain number may report success; anything else the server sent is a failure.
        if (!parseErrorNumber(error, &result))
            result = kNoResult;
    } else if (data->m_nProcessStage == StageFailure || data->m_nProcessStage == StageTimeout) {
        // Without this a dynamic failure page that names no error would keep the result 0.
        result = kFailedWithoutNumber;
    }

    data->m_nErrorNum = result;
    // An empty sub-error leaves the stored detail as it was.
    if (!subError.isEmpty())
        data->m_szErrorDetail = subError;
    return result;
}

// Apart from the customer type, which an empty answer does not replace, the fields take whatever
// is read, empty text included. The callers therefore check carriesCustomerInfo first.
void CDynamicPage::getCustomerInfo(IContentController* content)
{
    CInternalData* data = m_pPortalWnd->getInternalData();
    auto read = [content](const QString& name) { return content->getTextValue(oploFormName, name, 0); };

    const QString customerType = read(ClientField);
    if (!customerType.isEmpty())
        data->customertype = customerType;
    data->dept = read(DeptField).trimmed();
    data->comp = read(CompField).trimmed();
    data->compkat = read(CompKatakanaField).trimmed();
    data->add1 = read(Add1Field).trimmed();
    data->add2 = read(Add2Field).trimmed();
    data->add3 = read(Add3Field).trimmed();
    data->city = read(CityField).trimmed();
    data->state = read(StateField);
    data->zip = read(ZipField).trimmed();
    data->country = read(CountryField);
    data->sal = read(SalutationField);
    // Needs the country read just above. For JP, fname takes the whole name with the last name
    // first and lname takes the Kat fields in the same order: last "Yamada" and first "Taro" give
    // "Yamada Taro". Trimming the joined text removes the separator when one part is empty.
    if (data->country == QLatin1String("JP")) {
        data->fname = (read(LastNameField) + QLatin1Char(' ') + read(FirstNameField)).trimmed();
        data->lname = (read(KatLastNameField) + QLatin1Char(' ') + read(KatFirstNameField)).trimmed();
    } else {
        data->fname = read(FirstNameField).trimmed();
        data->lname = read(LastNameField).trimmed();
    }
    data->phone = read(TelephoneNumber).trimmed();
    data->phone1 = read(TelephoneNumber + QLatin1Char('1')).trimmed();
    data->phone2 = read(TelephoneNumber + QLatin1Char('2')).trimmed();
    data->fax = read(FaxNumber).trimmed();
    data->fax1 = read(FaxNumber + QLatin1Char('1')).trimmed();
    data->fax2 = read(FaxNumber + QLatin1Char('2')).trimmed();
    data->email = read(EmailField).trimmed();
}

void CDynamicPage::processBeforeNavigate(QString url, bool& cancel)
{
    CPortalWnd* dialog = m_pPortalWnd;
    Utilities* utilities = dialog->getUtilities();
    CInternalData* data = dialog->getInternalData();
    const QString target = Pages::GetTargetPage(url);
    auto is = [&target](const QString& page) { return CHandlerSupport::IsPage(target, page); };

    // The named pages are tested first, so only a target that matches none of them can reach the
    // server branch at the end.
    if (is(BackPage)) {
        cancel = true;
        dialog->done(KTDialogBack);
        return;
    }
    if (is(BeginVoluntaryPage)) {
        setNextPage(new CBeginVoluntaryPage);
    } else if (is(BeginRegPage)) {
        setNextPage(new CBeginRegPage);
    } else if (is(KTRegConfirmed)) {
        setNextPage(new CKTRegConfirmedPage);
    } else if (is(EndingPage)) {
        setNextPage(new CEndingPage);
    } else if (is(KTProcessingError)) {
        setNextPage(new CKTProcessingErrorPage);
    } else if (is(KTTimeout)) {
        setNextPage(new CKTTimeoutPage);
    } else if (is(CountryPage)) {
        setNextPage(new CCountryPage);
    } else if (is(ContactNorvexPage)) {
        setNextPage(new CContactNorvexPage);
    } else if (Utilities::IsWebAddress(url) || m_szLastURL.compare(dialog->serverURL(), Qt::CaseInsensitive) == 0) {
        // Reached for a web address, and also for an unrecognised link on the page loaded from the
        // server address.
        if (!utilities->hasInternetConnection()) {
            cancel = true;
            // With the request cancelled no answer will come, so the timeout monitor is stopped as
            // well.
            dialog->StopTimeoutMonitor();
            setNextPage(new CConnectPage);
            utilities->processEndBeforeNavigate(ConnectPage, dialog);
            return;
        }
        switch (data->m_nProcessStage) {
        case StageTimeout:
            // Starts over with the same reset and order of calls as StageResend in
            // processDocComplete.
            data->m_nProcessStage = StageNone;
            data->m_nEmailStatus = 0;
            utilities->CreateVarInputFile();
            utilities->CreateThinPackage();
            utilities->processEndBeforeNavigate(data->m_szStartPage, dialog);
            break;
        case StageClose:
        case StageFinish:
            // In a closing stage the request is not followed; it ends the dialog as completed.
            cancel = true;
            dialog->done(KTDialogCompleted);
            break;
        default:
            break;
        }
    }
}
