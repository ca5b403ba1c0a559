// Registration centres and address conventions of the countries this sample folder offers.
var KTCentres = (function () {
    "use strict";

    var site = "https://www.norvex.example/register";

    var countries = [
        { code: "US", name: "United States", web: site, email: "register-us@norvex.example",
          fax: "+1 555 0100 199", mail: "Norvex Inc., Registration, 100 Main Street, Springfield, IL 62701, USA",
          mailRegister: "Norvex Inc., Product Registration, P.O. Box 1000, Springfield, IL 62705, USA",
          call: "+1 555 0100 100", stateLabel: "State:", hasZip: true,
          states: [["AL", "Alabama"], ["CA", "California"], ["IL", "Illinois"], ["NY", "New York"], ["TX", "Texas"], ["WA", "Washington"]] },
        { code: "CA", name: "Canada", web: site, email: "register-ca@norvex.example",
          fax: "+1 555 0200 199", mail: "Norvex Canada, 200 King Street, Toronto, ON M5H 1A1, Canada",
          mailRegister: "Norvex Canada, Registration, 200 King Street, Toronto, ON M5H 1A1, Canada",
          call: "+1 555 0200 100", stateLabel: "Province:", hasZip: true,
          states: [["AB", "Alberta"], ["BC", "British Columbia"], ["ON", "Ontario"], ["QC", "Quebec"]] },
        { code: "GB", name: "United Kingdom", web: site, email: "register-uk@norvex.example",
          fax: "+44 20 7946 0999", mail: "Norvex UK Ltd, 1 High Street, London EC1A 1AA, United Kingdom",
          mailRegister: "Norvex UK Ltd, Registrations, 1 High Street, London EC1A 1AA, United Kingdom",
          call: "+44 20 7946 0000", stateLabel: "", hasZip: true, states: [] },
        { code: "DE", name: "Germany", web: site, email: "register-de@norvex.example",
          fax: "+49 30 1234 5699", mail: "Norvex GmbH, Hauptstrasse 1, 10115 Berlin, Deutschland",
          mailRegister: "Norvex GmbH, Registrierung, Postfach 100, 10115 Berlin, Deutschland",
          call: "+49 30 1234 5600", stateLabel: "", hasZip: true, states: [] },
        { code: "JP", name: "Japan", web: site, email: "register-jp@norvex.example",
          fax: "+81 3 5555 0199", mail: "Norvex KK, 1-1 Marunouchi, Chiyoda-ku, Tokyo 100-0005, Japan",
          mailRegister: "Norvex KK, Registration, 1-1 Marunouchi, Chiyoda-ku, Tokyo 100-0005, Japan",
          call: "+81 3 5555 0100", stateLabel: "Prefecture:", hasZip: true,
          states: [["13", "Tokyo"], ["27", "Osaka"], ["14", "Kanagawa"], ["23", "Aichi"], ["01", "Hokkaido"]] },
        { code: "HK", name: "Hong Kong", web: site, email: "register-hk@norvex.example",
          fax: "+852 5555 0199", mail: "Norvex Asia, 1 Queen's Road Central, Hong Kong",
          mailRegister: "Norvex Asia, Registration, 1 Queen's Road Central, Hong Kong",
          call: "+852 5555 0100", stateLabel: "", hasZip: false, states: [] }
    ];

    function find(code) {
        var wanted = String(code || "").toUpperCase();
        for (var i = 0; i < countries.length; ++i) {
            if (countries[i].code === wanted)
                return countries[i];
        }
        return null;
    }

    // Fills the hidden registration-centre fields of a form; an unknown country empties them.
    function fillFields(form, code) {
        var c = find(code);
        var values = {
            formWebData: c ? c.web : "",
            formEmailData: c ? c.email : "",
            formFaxData: c ? c.fax : "",
            formMailData: c ? c.mail : "",
            formMailDataRegister: c ? c.mailRegister : "",
            formCallData: c ? c.call : "",
            formStPrRegData: c ? c.stateLabel : "",
            formHasZipPostalField: c && !c.hasZip ? "false" : "true"
        };
        for (var name in values) {
            if (form.elements[name])
                form.elements[name].value = values[name];
        }
    }

    return { site: site, countries: countries, find: find, fillFields: fillFields };
}());
