#!/usr/bin/env python3
"""Stand-in registration server for the end-to-end tests and the demo.

Listens on 127.0.0.1 on a port chosen at start (printed as "PORT <n>" and written to --port-file),
records every request it receives with its form fields to --record (a JSON list), and answers each
post to the form action with the next answer page of the chosen scenario (the last one repeats).
GET /control?scenario=NAME switches the scenario and starts it from its first answer.
GET /static/NAME answers with the file NAME of the folder "static" beside the record, so that a test
can serve pages of its own (frames of a local page, hostile pages).
The server ends when its standard input is closed, so it never outlives the process that started it.
"""

import argparse
import html
import json
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ACTION_PATH = "/prodreg/kantrel/beginKantrel.action"

CUSTOMER = {
    "customertype": "c", "dept": "Research", "comp": "Server Supplied Ltd", "compkat": "",
    "add1": "1 Server Street", "add2": "Floor 2", "add3": "", "city": "Springfield",
    "state": "IL", "zip": "62701", "country": "US", "sal": "MS",
    "fname": "Serva", "lname": "Sent", "lnamekat": "", "fnamekat": "",
    "phone": "217", "phone1": "5550100", "phone2": "", "fax": "", "fax1": "", "fax2": "",
    "email": "serva@example.com",
}


def dynamic(pagetype, session="SESSION-1", **extra):
    fields = {"dynamic": "TRUE", "pagetype": pagetype, "session_ID": session}
    fields.update(extra)
    return {"kind": "form", "title": "Registration - " + pagetype, "fields": fields}


def final(**fields):
    values = {"dynamic": "FALSE"}
    values.update(fields)
    return {"kind": "form", "title": "Registration result", "fields": values}


SUCCESS = final(error="0", suberror="", errormsg="", assetid="ASSET-0815", userid="USER-4711",
                surveytext="Tell us about your work", surveyurl="https://survey.example/q?id=1")

# Values that would break a script string, a hidden form, an XML document or the page markup if a
# writer inserted them unescaped.
HOSTILE = "Q\"uote' \\ <b id=\"inj\">x</b> & &#34; </script>\n\u2028 \u65e5\u672c end\\"
HOSTILE_CUSTOMER = dict(CUSTOMER, **{k: k + HOSTILE for k in
                                     ("dept", "comp", "add1", "add2", "add3", "city", "zip", "fname", "lname",
                                      "email")})

SCENARIOS = {
    "success": [SUCCESS],
    "regsucceed": [dynamic("REGSUCCEED", "SESSION-RS"), SUCCESS],
    "passive": [dynamic("PASSIVE", "SESSION-P1"), SUCCESS],
    "nopagetype": [dynamic("", "SESSION-N1")],
    "resend": [dynamic("RESEND", "SESSION-R1"), SUCCESS],
    "close": [dynamic("CLOSE", "SESSION-C1")],
    "finish": [dynamic("FINISH", "SESSION-F1")],
    "later": [dynamic("LATER", "SESSION-L1")],
    "never": [dynamic("NEVER", "SESSION-V1")],
    "failure": [dynamic("FAILURE", "SESSION-X1")],
    "timeoutstage": [dynamic("TIMEOUT", "SESSION-T1"), SUCCESS],
    "error10": [final(error="10", suberror="", errormsg="This product is registered already.")],
    "error12": [final(error="12", suberror="", errormsg="This serial number cannot be registered.")],
    "error": [final(error="42", suberror="7", errormsg="The server is busy.\nPlease try later.")],
    "errortext": [final(error="abc")],
    "noerror": [final(errormsg="")],
    "custinfo": [final(error="0", custinfosent="yes", assetid="ASSET-C", userid="USER-C", **CUSTOMER)],
    "regsucceedcustinfo": [dynamic("REGSUCCEED", "SESSION-RC", custinfosent="yes", **CUSTOMER), SUCCESS],
    "oldstyle": [{"kind": "old", "title": "Registration", "fields": {"error": "", "suberror": "", "custid": ""}}],
    "oldstyleerror": [{"kind": "old", "title": "Registration", "fields": {"error": "33", "suberror": "x", "custid": ""}}],
    "oldstylecustid": [dynamic("FAILURE", "SESSION-O1"),
                       {"kind": "old", "title": "Registration", "fields": {"custid": " JP-991 "}}],
    "hostile": [dynamic("RESEND", "session" + HOSTILE),
                final(error="0", custinfosent="yes", assetid="asset" + HOSTILE, userid="user" + HOSTILE,
                      **HOSTILE_CUSTOMER)],
    "slow": [dict(SUCCESS, delay=3.0)],
    "hang": [{"kind": "hang"}],
    # Malformed answers: the fault tests check where each run ends and that nothing is lost.
    "missingerror": [final(assetid="ASSET-M", userid="USER-M")],
    "missingdynamic": [{"kind": "form", "title": "Registration result",
                        "fields": {"error": "0", "assetid": "ASSET-D", "userid": "USER-D"}}],
    "doubled": [dict(final(), field_list=[("dynamic", "FALSE"), ("error", "0"), ("error", "42"),
                                          ("assetid", "ASSET-1"), ("assetid", "ASSET-2")])],
    "unknown": [final(error="0", assetid="ASSET-U", userid="USER-U", colour="blue", pagetype2="X",
                      **{"fname ": "Ghost", "<b>": "bold"})],
    "empty": [final(error="", suberror="", errormsg="", assetid="", userid="")],
    "emptydynamic": [dynamic("", "")],
    "megabyte": [final(error="42", suberror="1", errormsg="M" * (1024 * 1024))],
    "megabyteid": [final(error="0", assetid="A" * (1024 * 1024), userid="USER-L")],
    "latin1": [dict(final(error="42", suberror="", errormsg="Caf\u00e9 d\u00e9j\u00e0 ferm\u00e9"),
                    charset="iso-8859-1")],
    "utf16": [dict(final(error="42", suberror="", errormsg="\u65e5\u672c \u00e9"), charset="utf-16")],
    "noform": [{"kind": "raw", "body": b"<!DOCTYPE html><html><head><title>Registration</title></head>"
                                       b"<body><p>Thank you.</p></body></html>"}],
    "notfound": [{"kind": "raw", "status": 404, "body": b"not found\n", "content_type": "text/plain"}],
    "servererror": [{"kind": "raw", "status": 500, "body": b"<html><body>Internal error</body></html>"}],
    "unfinished": [{"kind": "partial"}],
    "garbage": [{"kind": "garbage"}],
    "drop": [{"kind": "drop"}],
}


class State:
    def __init__(self, scenario, record, host):
        self.lock = threading.Lock()
        self.scenario = scenario
        self.index = 0
        self.record_path = record
        self.records = []
        self.host = host
        self.port = 0
        self.stopping = threading.Event()

    def next_answer(self):
        with self.lock:
            answers = SCENARIOS[self.scenario]
            answer = answers[min(self.index, len(answers) - 1)]
            self.index += 1
            return answer

    def switch(self, scenario):
        with self.lock:
            self.scenario = scenario
            self.index = 0

    def record(self, entry):
        with self.lock:
            self.records.append(entry)
            if not self.record_path:
                return
            tmp = self.record_path + ".tmp"
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump(self.records, f, ensure_ascii=False, indent=1)
            os.replace(tmp, self.record_path)

    def action_url(self):
        return "http://%s:%d%s" % (self.host, self.port, ACTION_PATH)


def hidden(name, value):
    return '<input type="hidden" name="%s" value="%s">' % (html.escape(name), html.escape(value))


def answer_page(state, answer):
    fields = answer.get("fields", {})
    title = html.escape(answer.get("title", "Registration"))
    parts = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
             "<title>%s</title></head><body>" % title, "<h1>%s</h1>" % title]
    if answer["kind"] == "form":
        parts.append('<form name="oploForm" action="%s" method="post">' % html.escape(state.action_url()))
    else:
        parts.append("<div>")
    parts.extend(hidden(k, v) for k, v in answer.get("field_list", fields.items()))
    if answer["kind"] == "form":
        parts.append('<input type="submit" id="ktcontinue" value="Continue"></form>')
    else:
        parts.append("</div>")
    parts.append('<form name="prodRegForm"><p>'
                 '<a name="ktreginfo" id="ktreginfo" href="#">Registration information</a> '
                 '<a name="ktcontactnorvex" id="ktcontactnorvex" href="#">Contact Norvex</a></p></form>')
    parts.append('<p><a id="ktquit" href="KTQuit.html">Quit</a> <a id="ktback" href="KTBack.html">Back</a> '
                 '<a id="ktcancel" href="KTcancel.html">Cancel</a></p>')
    parts.append("</body></html>")
    charset = answer.get("charset", "utf-8")
    text = "\n".join(parts)
    if charset != "utf-8":
        text = text.replace('<meta charset="utf-8">', '<meta charset="%s">' % charset)
    return text.encode(charset)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KantrelStandIn/1"

    def log_message(self, fmt, *args):
        sys.stderr.write("regserver: " + (fmt % args) + "\n")

    def _send(self, status, body, content_type="text/html; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def _entry(self, fields):
        return {"method": self.command, "path": self.path, "time": time.time(),
                "content_type": self.headers.get("Content-Type", ""),
                "host": self.headers.get("Host", ""), "fields": fields}

    def do_GET(self):
        state = self.server.state
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/control":
            query = dict(urllib.parse.parse_qsl(url.query))
            name = query.get("scenario", "")
            if name not in SCENARIOS:
                self._send(400, b"unknown scenario\n", "text/plain")
                return
            state.switch(name)
            self._send(200, b"ok\n", "text/plain")
            return
        state.record(self._entry(urllib.parse.parse_qsl(url.query, keep_blank_values=True)))
        if url.path.startswith("/static/") and state.record_path:
            name = os.path.basename(urllib.parse.unquote(url.path[len("/static/"):]))
            path = os.path.join(os.path.dirname(state.record_path), "static", name)
            if name and os.path.isfile(path):
                with open(path, "rb") as f:
                    self._send(200, f.read())
                return
        if url.path == ACTION_PATH:
            self._send(200, b'<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Norvex</title>'
                            b'</head><body><h1>Norvex registration server</h1></body></html>')
        else:
            self._send(404, b"not found\n", "text/plain")

    def do_POST(self):
        state = self.server.state
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        fields = urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
        state.record(self._entry(fields))
        if urllib.parse.urlsplit(self.path).path != ACTION_PATH:
            self._send(404, b"not found\n", "text/plain")
            return
        answer = state.next_answer()
        if answer["kind"] == "drop":
            self.close_connection = True
            return
        if answer["kind"] == "garbage":
            self.wfile.write(b"\x00\xff\xfeNOT HTTP AT ALL\r\n\x1b[0m" * 64)
            self.close_connection = True
            return
        if answer["kind"] == "partial":
            body = answer_page(state, SUCCESS)
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body) + 4096))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            state.stopping.wait()
            return
        if answer["kind"] == "raw":
            self._send(answer.get("status", 200), answer["body"],
                       answer.get("content_type", "text/html; charset=utf-8"))
            return
        if answer["kind"] == "hang":
            state.stopping.wait()
            return
        delay = answer.get("delay", 0)
        if delay and state.stopping.wait(delay):
            return
        charset = answer.get("charset", "utf-8")
        self._send(200, answer_page(state, answer), "text/html; charset=" + charset)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--scenario", default="success", choices=sorted(SCENARIOS))
    parser.add_argument("--record", default="")
    parser.add_argument("--port-file", default="")
    parser.add_argument("--host", default="reg.localhost", help="host name the answer forms post to")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    state = State(args.scenario, args.record, args.host)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.state = state
    state.port = server.server_address[1]
    if args.record:
        state.record_path = os.path.abspath(args.record)
        with open(args.record, "w", encoding="utf-8") as f:
            f.write("[]")
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % state.port)
        os.replace(tmp, args.port_file)
    print("PORT %d" % state.port, flush=True)

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except (OSError, ValueError):
            pass
        state.stopping.set()
        server.shutdown()

    if not sys.stdin.isatty():
        threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    state.stopping.set()
    server.server_close()


if __name__ == "__main__":
    main()
