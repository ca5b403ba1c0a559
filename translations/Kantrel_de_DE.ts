<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>CPortalWnd</name>
    <message>
        <source>Norvex Licensing - Product Registration</source>
        <comment>IDS_CAPTION_REGNAG</comment>
        <translation>Norvex-Lizenzierung – Produktregistrierung</translation>
    </message>
    <message>
        <source>Norvex Licensing</source>
        <comment>IDS_CAPTION</comment>
        <translation>Norvex-Lizenzierung</translation>
    </message>
    <message>
        <source>Registration has not been completed. Are you sure you wish to cancel?</source>
        <comment>IDS_VERIFYCANCEL</comment>
        <translation>Die Registrierung ist nicht abgeschlossen. Möchten Sie wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Activation has not been completed. Are you sure you wish to cancel?</source>
        <comment>IDS_VERIFYCANCEL_ACTIVATE</comment>
        <translation>Die Aktivierung ist nicht abgeschlossen. Möchten Sie wirklich abbrechen?</translation>
    </message>
    <message>
        <source>The registration pages could not be shown. Please try again later.</source>
        <comment>IDS_PAGES_NOT_SHOWN</comment>
        <translation>Die Registrierungsseiten konnten nicht angezeigt werden. Bitte versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>ProxyUserCrendential</name>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Kennwort:</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Name</source>
        <comment>IDS_NAME</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration Information</source>
        <comment>IDS_REGINFOTITLE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click the Print button in your browser to print this page.</source>
        <comment>IDS_PRINTMSG</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This registration information file is saved in </source>
        <comment>IDS_REGINFOLOCATION</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software Information</source>
        <comment>IDS_PRODUCTTITLE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Product</source>
        <comment>IDS_PRODUCT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Information</source>
        <comment>IDS_USERTITLE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Information</source>
        <comment>IDS_ADDRESSTITLE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer ID</source>
        <comment>IDS_CUSTID</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Department</source>
        <comment>IDS_DEPT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company name (Zenkaku Kana)</source>
        <comment>IDS_COMPK</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZIP/Postal code</source>
        <comment>IDS_ZIP</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <comment>IDS_CITY</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Town</source>
        <comment>IDS_JPADDR1</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street address</source>
        <comment>IDS_JPADDR2</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Building name (and Suite number)</source>
        <comment>IDS_JPADDR3</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country or region</source>
        <comment>IDS_COUNTRY</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street address</source>
        <comment>IDS_ADDR</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telephone</source>
        <comment>IDS_PHONE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fax</source>
        <comment>IDS_FAX</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <comment>IDS_EMAIL</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norvex Authorized Reseller name</source>
        <comment>IDS_DEALER</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Market solution</source>
        <comment>IDS_APPUS</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norvex Information</source>
        <comment>IDS_CONTACTINFOTITLE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet</source>
        <comment>IDS_INTERNET</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet registration</source>
        <comment>IDS_INTERNETREGISTER</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <comment>IDS_VERSION</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter information in the required fields:
</source>
        <comment>IDS_REQUIRED_MISSING_TEXT</comment>
        <translation>Bitte füllen Sie die Pflichtfelder aus:
</translation>
    </message>
    <message>
        <source>Select country</source>
        <comment>IDS_SELCOUNTRY</comment>
        <translation>Land auswählen</translation>
    </message>
    <message>
        <source>Field contains invalid character(s) or is not formatted correctly:
</source>
        <comment>IDS_INVALID_TEXT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Email address - do not include spaces or commas.  Example: name@example.com</source>
        <comment>IDS_INVALID_EMAIL</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must enter at least one of the following:
	Email
	Telephone
	Fax
</source>
        <comment>IDS_REQCONTACT</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company name (Kanji)</source>
        <comment>IDS_COMPJ</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company name</source>
        <comment>IDS_COMP</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last name (Kanji)</source>
        <comment>IDS_LNAMEJ</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First name (Kanji)</source>
        <comment>IDS_FNAMEJ</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last name (Zenkaku Kana)</source>
        <comment>IDS_LNAMEK</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First name (Zenkaku Kana)</source>
        <comment>IDS_FNAMEK</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First name</source>
        <comment>IDS_FNAME</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last name</source>
        <comment>IDS_LNAME</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <comment>IDS_Help</comment>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Connect to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found:%1</source>
        <comment>IDS_FILENOTFOUND</comment>
        <translation>Datei nicht gefunden:%1</translation>
    </message>
    <message>
        <source>Norvex Licensing</source>
        <comment>IDS_CAPTION</comment>
        <translation>Norvex-Lizenzierung</translation>
    </message>
    <message>
        <source>File not found:</source>
        <comment>IDS_FILENOTFOUND</comment>
        <translation>Datei nicht gefunden:</translation>
    </message>
</context>
</TS>
