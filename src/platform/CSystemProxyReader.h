#pragma once

class QUrl;

// Reads the desktop's proxy setting for one address. Qt (through libproxy) answers for manual
// proxies and http_proxy/https_proxy; automatic configuration (PAC or auto-detection) is read
// from the desktop's own settings, since Qt's answer cannot express it.
class CSystemProxyReader
{
public:
    // 0 no proxy, 1 HTTP proxy (host as NUL-terminated ASCII within hostSize bytes, port),
    // 2 automatic configuration. For 0 and 2 host becomes empty and port 0.
    static int read(const QUrl& target, char* host, int hostSize, unsigned short* port);
    static bool automaticConfiguration();
};
