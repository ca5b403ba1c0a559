/*
 * Gives each shared text one inline const QString object, the same in every source file that
 * includes the header, so its address can be stored, as the customer key table of the registration
 * code does. Besides plain names there are templates with numbered places for QString::arg, marker
 * texts, and path parts that are joined as they stand, so slashes, spaces and line ends inside the
 * quotes matter. Some spellings appear under two names, one for the data file and one for the
 * pages, and changing one does not change the other. Renaming a data file key makes the entries in
 * existing files unreadable.
 */
#pragma once

// Every name the wizard shares with its pages, data files, documents and the registration server.
// Code names these constants; it never spells the texts inline.

#include "kantrel_config.h"

#include <QString>

// Locale, folder and registration-data basics
inline const QString USER_DATA_SECTION_KEY = QStringLiteral("User Data");
// WalkProductRegistry compares this without regard to case and only behind a slash or backslash,
// so group/zelqinfopath is found too.
inline const QString REGINFOPATH_KEY = QStringLiteral("ZeLQInfoPath");
inline const QString kUniqueFolderPrefix = QStringLiteral("KT");
// Restore compares it without regard to case; with this locale it does not look for a
// default-locale file to borrow from.
inline const QString kDefaultLocaleID = QStringLiteral("en_US");
inline const QString kJapanLocaleID = QStringLiteral("ja_JP");
inline const QString FAKEFILE = QStringLiteral("fakefile");

// Keys of the registration data file
inline const QString COUNTRY_KEY = QStringLiteral("country");
// When this key is missing the member becomes SelectField, while its long form below becomes
// empty.
inline const QString USER_SALUTATION_KEY = QStringLiteral("sal");
inline const QString COUNTRYLONG_KEY = QStringLiteral("countrylong");
inline const QString USER_SALUTATIONLONG_KEY = QStringLiteral("sallong");
// Its values are the one-letter texts Individual and Company further down.
inline const QString USER_TYPE_KEY = QStringLiteral("customertype");
inline const QString USER_LASTNAME_KEY = QStringLiteral("lname");
// Same letter as Company. A data file without a customertype entry therefore reads as c.
inline const QString USER_TYPE_DEFAULT = QStringLiteral("c");
inline const QString USER_FIRSTNAME_KEY = QStringLiteral("fname");
inline const QString DEPT_KEY = QStringLiteral("dept");
// phone, phone1 and phone2 are three independent entries; reading does not build one from another.
// The fax entries work alike.
inline const QString USER_PHONE_KEY = QStringLiteral("phone");
inline const QString USER_COMPANY_KEY = QStringLiteral("comp");
inline const QString USER_PHONE1_KEY = QStringLiteral("phone1");
inline const QString COMPANY_KATAKANA_KEY = QStringLiteral("compkat");
inline const QString USER_PHONE2_KEY = QStringLiteral("phone2");
inline const QString ADDR1_KEY = QStringLiteral("add1");
inline const QString USER_FAX_KEY = QStringLiteral("fax");
inline const QString ADDR2_KEY = QStringLiteral("add2");
inline const QString USER_FAX1_KEY = QStringLiteral("fax1");
inline const QString ADDR3_KEY = QStringLiteral("add3");
inline const QString USER_FAX2_KEY = QStringLiteral("fax2");
inline const QString CITY_KEY = QStringLiteral("city");
inline const QString USER_EMAIL_KEY = QStringLiteral("email");
inline const QString STATE_KEY = QStringLiteral("state");
// Same spelling as MKQField. A missing entry reads as SelectField, not as MKQNoSelectionValue.
inline const QString APPUSAGE_KEY = QStringLiteral("appusage");
inline const QString STATELONG_KEY = QStringLiteral("statelong");
inline const QString APPUSAGELONG_KEY = QStringLiteral("appusagelong");
inline const QString ZIP_KEY = QStringLiteral("zip");
inline const QString DEALER_KEY = QStringLiteral("dealer");
inline const QString CUSTID_KEY = QStringLiteral("custid");
// Save stamps this with the current time in Qt::TextDate form. It is not in the customer key
// table, so GetKantrelRegistryData does not read it back.
inline const QString DATE_KEY = QStringLiteral("date");

// URL schemes and the registration server
inline const QString HTTPS_KEY = QStringLiteral("https://");
// Both web schemes end in "://", so a host can follow directly, as in Deployment::oploURL.
inline const QString HTTP_KEY = QStringLiteral("http://");
// A bare scheme without the colon, the form in which QUrl::scheme() returns it.
inline const QString MAILTO_KEY = QStringLiteral("mailto");
// The registration centre's web site, opened in the desktop browser from the contact page.
inline const QString kRegistrationWebSite = QStringLiteral("https://" KANTREL_DEFAULT_MAKER_WEB_HOST "/register");

// Operating-system facts
inline const QString OSNAME_KEY = QStringLiteral("osname");
inline const QString OSVERSION_KEY = QStringLiteral("osversion");
inline const QString SYSTEM_TYPE_KEY = QStringLiteral("systemtype");
inline const QString COMPUTER_NAME_KEY = QStringLiteral("computername");
inline const QString SYSTEM_UNDETERMINED_KEY = QStringLiteral("Undetermined");
inline const QString MAC_OS_X_TIGER = QStringLiteral("Mac OS X  Tiger");
inline const QString MAC_OS_X_LEOPARD = QStringLiteral("Mac OS X  Leopard");
inline const QString MAC_OS_X_SNOW_LEOPARD = QStringLiteral("Mac OS X Snow Leopard");
inline const QString MAC_OS_X_LION = QStringLiteral("Mac OS X Lion");
inline const QString MAC_OS_X_MOUNTAIN_LION = QStringLiteral("Mac OS X Mountain Lion");
inline const QString MAC_OS_X_MAVERICKS = QStringLiteral("Mac OS X Mavericks");

// Colour and the custom-environment file
inline const QString DisabledColor = QStringLiteral("#7f7f7f");
// The shared resource folder is a build setting on this platform.
inline const QString szDefaultResourceLoc = QStringLiteral(KANTREL_SHARED_RESOURCE_DIR);
// Starts and ends with a slash: behind a folder without one, /opt/app/bin becomes
// /opt/app/bin/../Resources/ and a file name can follow at once.
inline const QString kBundleResourcesSuffix = QStringLiteral("/../Resources/");
// Includes the dot, so with kDefaultLocaleID in front it gives en_US.lproj.
inline const QString kLocaleFolderExt = QStringLiteral(".lproj");
// Name of the product-registry settings file in the user's configuration folder.
inline const QString kMakerName = QStringLiteral("Norvex");
inline const QString ZelqConfigPlatformAttr = QStringLiteral("Mac");
inline const QString szZelqConfigXMLFile = QStringLiteral("ZelqCustomEnv.xml");
// XML distinguishes upper and lower case in names, so the capitals here have to agree with the
// file.
inline const QString szZELQCUSTOMENV = QStringLiteral("ZELQCUSTOMENV");
inline const QString szPLATFORM = QStringLiteral("PLATFORM");
inline const QString szOS = QStringLiteral("OS");
inline const QString szKEY = QStringLiteral("KEY");
inline const QString szID = QStringLiteral("ID");
inline const QString szLocalizedID = QStringLiteral("ZELQ_LOCALIZED_DATA_LOCATION");

// Debug keys of the registration data file
inline const QString szDebugOploField = QStringLiteral("debugoplo");
// y, Y or 1 sets the benchmark member to 1; other texts leave it as it was.
inline const QString szOploBenchmarkField = QStringLiteral("benchmark");
inline const QString szLogNetworkStatusField = QStringLiteral("networkstatus");
// Save writes neither this key nor errorNum and errorMsg. Since it sets only its own keys, such
// entries outlive a Save.
inline const QString szDisplayPageOnlyField = QStringLiteral("displaythispageonly");
// The value takes effect only if IsAcceptableDebugOploURL lets it through, which demands a host
// below the maker's domain.
inline const QString szOploDebugURLField = QStringLiteral("OploURL");
// Save stores the timeout member divided by 1000, so 30000 appears in the file as 30.
inline const QString szTimeOutField = QStringLiteral("TimeOut");
// Read with toInt: an empty entry is ignored, but a text without a number sets 0.
inline const QString szKTErrorNumField = QStringLiteral("errorNum");
inline const QString szKTErrorMsgField = QStringLiteral("errorMsg");

// Files and folders
inline const QString ConfirmVars = QStringLiteral("ktoploconfdata.js");
inline const QString ThinPackageJS = QStringLiteral("ktthinpackage.js");
// The slash belongs to the value, so a file name is appended directly: Webdepot/KTQuit.html.
inline const QString WebdepotFolder = QStringLiteral("Webdepot/");
// Name and extension are separate; joined directly they give RegInfo.html, and a text put between
// them lands before the dot.
inline const QString RegInfoPage = QStringLiteral("RegInfo");
inline const QString RegInfoExtPage = QStringLiteral(".html");
// A suffix, not a whole name. hasRegDataINI searches for any text, the locale and this: for ja_JP
// the filter is *ja_JPRegData.ini.
inline const QString RegDataIni = QStringLiteral("RegData.ini");
inline const QString RegEmailXML = QStringLiteral("RegEmail.xml");
inline const QString TranslatorFilename = QStringLiteral("Kantrel");
// The extension of compiled Qt translations, as QTranslator loads them.
inline const QString TranslatorExtPage = QStringLiteral(".qm");
inline const QString QtTranslatorFileName = QStringLiteral("qt");
inline const QString gszBERErrorReport = QStringLiteral("KTBERReport.log");

// Page files, link pages and virtual pages
inline const QString BeginRegPage = QStringLiteral("KTBeginReg.html");
inline const QString BeginVoluntaryPage = QStringLiteral("KTRegVol.html");
inline const QString CountryPage = QStringLiteral("KTCountryPage.html");
inline const QString UserInfoPage = QStringLiteral("KTUserInfo.html");
inline const QString ConfirmInfoPage = QStringLiteral("KTConfirm.html");
inline const QString KTRegConfirmed = QStringLiteral("KTRegConfirmed.html");
// Constant and file name differ here: EndingPage is KTAuthConfirmed.html, while KTRegConfirmed is
// a page of its own.
inline const QString EndingPage = QStringLiteral("KTAuthConfirmed.html");
inline const QString SavedInfoPage = QStringLiteral("KTSavedReg.html");
inline const QString ConnectTransferPage = QStringLiteral("KTConnectTransfer.html");
// ConnectTransferPage begins with the same letters, so compare complete names, not beginnings.
inline const QString ConnectPage = QStringLiteral("KTConnect.html");
inline const QString ContactNorvexPage = QStringLiteral("KTContactNorvex.html");
inline const QString PlaceHolderPage = QStringLiteral("KTPlaceHolder.html");
inline const QString QuitPage = QStringLiteral("KTQuit.html");
inline const QString PrintPage = QStringLiteral("KTPrint.html");
inline const QString RunNowPage = QStringLiteral("KTRunNow.html");
inline const QString CancelPage = QStringLiteral("KTcancel.html");
// Shares its first eight letters with CancelPage; a test for the beginning KTcancel would hit both
// pages.
inline const QString CancelWithoutAskingPage = QStringLiteral("KTcancelWithoutAsking.html");
// KTBack has six letters, the shortest stem that kPageNamePattern accepts. A page with a
// five-letter stem would not be recognised by it.
inline const QString BackPage = QStringLiteral("KTBack.html");
inline const QString FailurePage = QStringLiteral("KTFailure.html");
inline const QString SendEmailPage = QStringLiteral("KTSendEmail.html");
inline const QString PrintRequestFormPage = QStringLiteral("KTPrintRequestForm.html");
inline const QString KTProcessingError = QStringLiteral("KTProcessingError.html");
inline const QString KTTimeout = QStringLiteral("KTTimeout.html");
inline const QString KTHelpPage = QStringLiteral("KTHelpInfo.html");
inline const QString KTDebugOploPage = QStringLiteral("KTDebugOplo.html");
// This page and the network status page end in .txt, so kPageNamePattern, which requires html,
// does not match them.
inline const QString KTBenchmarkLogPage = QStringLiteral("KTOploBenchmark.txt");
inline const QString KTNetworkStatusPage = QStringLiteral("KTNetworkStatus.txt");

// Page names in URLs and the query of local pages. The dot of the pattern is unescaped on purpose.
inline const QString kPageNamePattern = QStringLiteral("([a-zA-Z_]{6,50}.html)");
inline const QString kTempPathQueryKey = QStringLiteral("p");
// The other key, p, is the beginning of this one. Look keys up as whole names, not by searching
// the query text.
inline const QString kVirtualPageQueryKey = QStringLiteral("page");
// Without colon or slashes, so it compares directly with QUrl::scheme().
inline const QString kFileScheme = QStringLiteral("file");
inline const QString kWindowIconFile = QStringLiteral("LTU.png");
inline const QString kFrameworkFolderName = QStringLiteral("Zelq");
// Special URLs of the navigation dispatch
inline const QString kShdoclcModule = QStringLiteral("shdoclc.dll");
inline const QString kIeframeModule = QStringLiteral("ieframe.dll");
inline const QString kHistoryGo = QStringLiteral("history.go");
inline const QString kSecurityAlertTitle = QStringLiteral("Security Alert");
inline const QString kBERTimeoutCode = QStringLiteral("Timeout");
inline const QString kBERNavigationErrorMessage = QStringLiteral("Navigation Error");

// Help-link query keys
inline const QString KTHelpTargetKey = QStringLiteral("targetPage");
inline const QString KTTempPathKey = QStringLiteral("encodedUserTempPath");
inline const QString KTHelpDialogWidthKey = QStringLiteral("dialogWidth");
inline const QString KTHelpDialogHeightKey = QStringLiteral("dialogHeight");

// Form, field and value names of the pages, the hidden form and the documents
inline const QString FormName = QStringLiteral("KTForm");
inline const QString oploFormName = QStringLiteral("oploForm");
inline const QString VersionKey = QStringLiteral("ver");
inline const QString KTVersion = QStringLiteral("kt08");
inline const QString PacketVersion = QStringLiteral("packetver");
inline const QString SlimPacketVersion = QStringLiteral("slim");
inline const QString ProductField = QStringLiteral("product");
inline const QString ReleaseField = QStringLiteral("rel");
inline const QString ReleaseTypeField = QStringLiteral("reltype");
inline const QString RequestType = QStringLiteral("reqtype");
inline const QString ProdLangField = QStringLiteral("prodlang");
inline const QString ProdLangVariable = QStringLiteral("xmsgProductLanguage");
inline const QString KTDynamicField = QStringLiteral("ktdynamic");
inline const QString UsageTypeField = QStringLiteral("usage");
inline const QString CountryField = QStringLiteral("country");
// From CountryField on, many page names repeat a data file key, here COUNTRYLONG_KEY. They are
// separate objects, so a new spelling has to be entered in both places.
inline const QString CountryLongField = QStringLiteral("countrylong");
inline const QString ClientField = QStringLiteral("customertype");
inline const QString Individual = QStringLiteral("i");
inline const QString CompField = QStringLiteral("comp");
inline const QString CompKatakanaField = QStringLiteral("compkat");
inline const QString DeptField = QStringLiteral("dept");
inline const QString DealerField = QStringLiteral("dealer");
inline const QString Add1Field = QStringLiteral("add1");
inline const QString Add2Field = QStringLiteral("add2");
inline const QString Add3Field = QStringLiteral("add3");
inline const QString CityField = QStringLiteral("city");
inline const QString StateField = QStringLiteral("state");
inline const QString StateLongField = QStringLiteral("statelong");
inline const QString ZipField = QStringLiteral("zip");
// Also the read default of state, country, sal and appusage. After a read without those keys the
// members hold the word select, and the next Save writes that word into the file.
inline const QString SelectField = QStringLiteral("select");
inline const QString SalutationField = QStringLiteral("sal");
inline const QString SalutationLongField = QStringLiteral("sallong");
inline const QString LastNameField = QStringLiteral("lname");
inline const QString FirstNameField = QStringLiteral("fname");
// Neither this name nor fnamekat is in the customer key table, so Save does not store them.
inline const QString KatLastNameField = QStringLiteral("lnamekat");
inline const QString KatFirstNameField = QStringLiteral("fnamekat");
inline const QString TelephoneNumber = QStringLiteral("phone");
inline const QString FaxNumber = QStringLiteral("fax");
// The pages split a number into area, number and ext, while the data file has phone, phone1 and
// phone2; the names do not correspond by spelling.
inline const QString TelephoneNumberArea = QStringLiteral("phonearea");
inline const QString FaxNumberArea = QStringLiteral("faxarea");
inline const QString TelephoneNumberNumber = QStringLiteral("phonenumber");
inline const QString FaxNumberNumber = QStringLiteral("faxnumber");
inline const QString TelephoneNumberExt = QStringLiteral("phoneext");
inline const QString FaxNumberExt = QStringLiteral("faxext");
inline const QString EmailField = QStringLiteral("email");
inline const QString NoEmailField = QStringLiteral("nomail");
inline const QString MKQField = QStringLiteral("appusage");
inline const QString MKQLongField = QStringLiteral("appusagelong");
// Compare this as text: converted to a number it could not be told from a single 0.
inline const QString MKQNoSelectionValue = QStringLiteral("00");
// A value joined with commas, such as 01,05, reads as a list if it stands in a settings file
// without quotes; readText joins it again with the same character.
inline const QString MKQValueConnectionValue = QStringLiteral(",");
inline const QString CustIDField = QStringLiteral("custid");
inline const QString mqFlagField = QStringLiteral("mq");
inline const QString SessionIDField = QStringLiteral("session_ID");
// On reading, an empty or missing asset ID leaves the member as it was. The user ID follows the
// same rule.
inline const QString AssetIDField = QStringLiteral("assetid");
inline const QString UserIDField = QStringLiteral("userid");
inline const QString Company = QStringLiteral("c");

// Registration-centre fields of the country page
inline const QString formWebDataField = QStringLiteral("formWebData");
inline const QString formEmailDataField = QStringLiteral("formEmailData");
inline const QString formFaxDataField = QStringLiteral("formFaxData");
inline const QString formMailDataField = QStringLiteral("formMailData");
// The text begins with that of formMailDataField, so a search by beginning would confuse the two.
inline const QString formMailDRegisterField = QStringLiteral("formMailDataRegister");
inline const QString formCallDataField = QStringLiteral("formCallData");
inline const QString formStPrRegDataField = QStringLiteral("formStPrRegData");
inline const QString formHasZipPostalField = QStringLiteral("formHasZipPostalField");

// Script variables of the script variable file
inline const QString CodePageField = QStringLiteral("ktcodepage");
inline const QString ErrnumField = QStringLiteral("kterrnum");
inline const QString ServerErrorMsg = QStringLiteral("errormsg");
inline const QString ProcessStageField = QStringLiteral("processstage");
inline const QString OptionalMQField = QStringLiteral("optionalmq");
inline const QString SurveyTextField = QStringLiteral("surveytext");
inline const QString SurveyURLField = QStringLiteral("surveyurl");
// Serves as a data file key too. Save writes y or n, and a missing entry reads as off.
inline const QString EmailCheckVariable = QStringLiteral("emailcheck");
inline const QString szEmailStatusField = QStringLiteral("emailstatus");
inline const QString ConnectFailField = QStringLiteral("ktconnectfailpage");
inline const QString CountryReturnField = QStringLiteral("ktcountryreturnpage");
// JavaScript distinguishes upper and lower case in variable names; this one has capitals inside
// where most of its neighbours have none.
inline const QString KTAuthErrorReturnField = QStringLiteral("ktAuthReturnPage");
inline const QString navigationTypeField = QStringLiteral("navigationType");
inline const QString RegInfoField = QStringLiteral("reginfofolder");
inline const QString EmailXMLField = QStringLiteral("emailxmlfolder");
inline const QString DlgBgColorField = QStringLiteral("bkcolor");
inline const QString DlgFontColorField = QStringLiteral("fontcolor");
inline const QString szprevProdInfoField = QStringLiteral("prevProdInfo");
inline const QString szInternetConnectionField = QStringLiteral("internetconnection");
// Also the data file key that marks a beta's answers. Only a lower-case y counts, and a final
// release skips its own file when it carries that mark.
inline const QString szBetaField = QStringLiteral("betamode");
inline const QString szResourceBannerImageField = QStringLiteral("resourceBannerImage");
inline const QString szResourceBandImageField = QStringLiteral("resourceBandImage");

// Fields and values of the server's answer pages
inline const QString DynamicField = QStringLiteral("dynamic");
inline const QString PageTypeField = QStringLiteral("pagetype");
inline const QString ServerError = QStringLiteral("error");
// Contains the text of ServerError, so the two fields must be told apart by their whole names.
inline const QString ServerSubError = QStringLiteral("suberror");
inline const QString ServerCustomerInfo = QStringLiteral("custinfosent");
// These are texts, not script booleans: in a JavaScript condition the non-empty text FALSE counts
// as true.
inline const QString szFALSE = QStringLiteral("FALSE");
inline const QString szTRUE = QStringLiteral("TRUE");

// Status keywords
inline const QString szPassive = QStringLiteral("PASSIVE");
inline const QString szRegSuccess = QStringLiteral("REGSUCCEED");
inline const QString szClose = QStringLiteral("CLOSE");
inline const QString szLater = QStringLiteral("LATER");
inline const QString szFailure = QStringLiteral("FAILURE");
inline const QString szNever = QStringLiteral("NEVER");
// Differs in case from kBERTimeoutCode (Timeout) and szTimeOutField (TimeOut); a case-sensitive
// comparison keeps all three apart.
inline const QString szTimeout = QStringLiteral("TIMEOUT");
inline const QString szFinish = QStringLiteral("FINISH");
inline const QString szResend = QStringLiteral("RESEND");

// Document formats
inline const QString XMLRootElement = QStringLiteral("registration");
// Ends in a space so that the root name can follow. The tail closes the inner declarations, but
// neither part holds the opening bracket, which must be written between them.
inline const QString XMLDOCTYPEHead = QStringLiteral("<!DOCTYPE ");
inline const QString XMLDOCTYPETail = QStringLiteral("]>");
inline const QString XMLElementHead = QStringLiteral("<!ELEMENT ");
// With city as %1 this gives <!ELEMENT city (#PCDATA)> and a line end.
inline const QString XMLElementFormat = QStringLiteral("<!ELEMENT %1 (#PCDATA)>\r\n");
// Adds a further name to a content list, so the first name must be written without it: add1, then
// ", add2". In a DTD the comma also fixes the order of the elements.
inline const QString XMLRootDeclaration = QStringLiteral(", %1");
// %1 and %3 must receive the same name, and %2 content that is already escaped. Chained arg calls
// would also replace a %3 found inside the content; the overload taking all three texts at once
// does not.
inline const QString XMLTagFormat = QStringLiteral("<%1>%2</%3>\r\n");
inline const QString XMLBeginTagFormat = QStringLiteral("<%1>");
// Unlike the begin tag it ends the line, so nested elements can start right behind a begin tag.
inline const QString XMLEndTagFormat = QStringLiteral("</%1>\r\n");
inline const QString JSWriteLnHead = QStringLiteral("document.writeln(\"");
// Closes the script string that JSWriteLnHead opens. Text placed between the two must hold no bare
// double quote and no line break, or the script statement breaks.
inline const QString JSWriteLnTail = QStringLiteral("\");\r\n");
// The quotes keep a backslash in the finished text because it stands inside a script string; the
// browser then writes plain quotes.
inline const QString JSHiddenInput = QStringLiteral("<input type=\\\"hidden\\\" name=\\\"%1\\\" value=\\\"%2\\\">");
// %2 is the name of a script variable, not a value. The template closes the script string, adds
// the variable and opens the string again, so the value is fetched when the page runs.
inline const QString JSHiddenInputWithJSVariable = QStringLiteral("<input type=\\\"hidden\\\" name=\\\"%1\\\" value=\\\"\" + %2 + \"\\\">");
// An HTML comment, invisible in the browser; it forms a pair with the end marker below.
inline const QString szTDStartTagField = QStringLiteral("<!--PREVINFO_START-->");
inline const QString szTDEndTagField = QStringLiteral("<!--PREVINFO_END-->");
// Insertion markers of page texts
inline const QString HTMLEditStart = QStringLiteral("<!--OPLO INSERT LOCATION-->");
inline const QString HTMLDataEnd = QStringLiteral("<!--OPLO DATA INSERT LOCATION-->");
// A search for HTMLEditStart does not hit this marker, since END stands between the comment
// opening and the shared words.
inline const QString HTMLEditEnd = QStringLiteral("<!--END OPLO INSERT LOCATION-->");
inline const QString HTMLFrameTag = QStringLiteral("<!--FRAME INSERT LOCATION-->");


// Error-report log
inline const QString szBERTagPrefix = QStringLiteral("ber:");
inline const QString szBERFileTag = QStringLiteral("BERReports");
// The file tag is this name plus an s. A search for the record tag has to include the character
// that follows, or it also finds the file tag.
inline const QString szBERRecordTag = QStringLiteral("BERReport");
inline const QString szBERTimestampTag = QStringLiteral("ReportTimestamp");
inline const QString szBERProductInfoTag = QStringLiteral("ProductInfoType");
inline const QString szBERProductLineTag = QStringLiteral("ProductLine");
inline const QString szBERReleaseTag = QStringLiteral("Release");
inline const QString szBERModuleTag = QStringLiteral("Module");
// A value among tag names: the module's own name, not an element.
inline const QString szCurrentModule = QStringLiteral("Kantrel");
inline const QString szBERLanguageTag = QStringLiteral("Language");
inline const QString szBERErrorInfoTag = QStringLiteral("ErrorInfoType");
inline const QString szBERServerURLTag = QStringLiteral("ServerURL");
inline const QString szBERErrorCodeTag = QStringLiteral("ErrorCode");
inline const QString szBERErrorMessageTag = QStringLiteral("ErrorMessage");
inline const QString szBERPropertyInfoTag = QStringLiteral("PropertyInfoType");
inline const QString szBERPropertyTag = QStringLiteral("Property");
inline const QString szBERPropertyNameTag = QStringLiteral("Name");
inline const QString szBERPropertyValueTag = QStringLiteral("Value");
// Promises UTF-8, so the log must be written in that encoding or a parser will misread characters
// beyond ASCII.
inline const QString kBERXmlDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
// Starts with a slash and names no host; the front part of the namespace has to be put before it.
inline const QString kBERNamespacePath = QStringLiteral("/schemas/Technical/BackofficeErrorReportingV1.0");
inline const QString kBERSchemaFile = QStringLiteral("BackofficeErrorReporting-1.0.xsd");
// A namespace is compared as exact text and need not be fetched, so the scheme in it must not be
// changed to https.
inline const QString kXMLSchemaInstanceNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
// Ends in a hyphen, so a distinguishing text can be added directly.
inline const QString kBERDamagedSuffix = QStringLiteral(".damaged-");
inline const QString kLockFileSuffix = QStringLiteral(".lock");

// Lines of the network-status log written by the proxy set-up and the connectivity probe
inline const QString kLogNoProxy = QStringLiteral("No proxy");
// %1 stands before the colon and %2 behind it: proxy1 and 8080 give "Final proxy: proxy1:8080".
inline const QString kLogFinalProxy = QStringLiteral("Final proxy: %1:%2");
inline const QString kLogNoNetwork = QStringLiteral("No network");
inline const QString kLogSocketError = QStringLiteral("KTProxyInfo::slotError : %1");
inline const QString kLogHostFound = QStringLiteral("KTProxyInfo::hostFound()");
inline const QString kLogNullAuthenticator = QStringLiteral("QAuthenticator is null in KTProxyInfo::proxyAuthenticationRequired().");
inline const QString kLogProtectedProxy = QStringLiteral("Protected Proxy");
inline const QString kLogCredentialRetrieved = QStringLiteral("Retrieved user crendential.");
inline const QString kLogCredentialFailed = QStringLiteral("Failed to retrieve user crendential.");

// Character sets refused by the field validators
inline const QString INVALID_CHARSET_1 = QStringLiteral("`'*\\{}[]^$=!<>%|?\";~/");
// The first set without the backtick, the apostrophe and the slash: O'Neil and 12/4 pass here and
// fail there. Both are lists of single characters, and several of them would need escaping inside
// a regular expression.
inline const QString INVALID_CHARSET_2 = QStringLiteral("*\\{}[]^$=!<>%|?\";~");

// Path of the registration server's form action; its host is a deployment setting (see Deployment).
inline const QString kOploActionPath = QStringLiteral("/prodreg/kantrel/beginKantrel.action");

// Deployment settings file beside "Webdepot/" in the resource folder
inline const QString kDeploymentFile = QStringLiteral("Deployment.ini");
inline const QString kDeploymentGroup = QStringLiteral("Deployment");
// May carry a port, as in host:8443, or an IPv6 address in brackets. The web host entries below
// accept neither.
inline const QString kRegistrationServerHostKey = QStringLiteral("RegistrationServerHost");
inline const QString kMakerWebHostKey = QStringLiteral("MakerWebHost");
// Accepted from 1 to 65535; zero, a sign or other text keeps the default.
inline const QString kMakerWebPortKey = QStringLiteral("MakerWebPort");
inline const QString kPublicWebHostKey = QStringLiteral("PublicWebHost");
// Written without a leading dot: one would fail isValidDomain and keep the default, and the debug
// URL check adds the dot itself.
inline const QString kMakerDomainKey = QStringLiteral("MakerDomain");
