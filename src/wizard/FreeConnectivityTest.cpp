#include "wizard/FreeConnectivityTest.h"

#include "data/Deployment.h"
#include "wizard/DetectResult.h"
#include "wizard/ProxyDetection.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kPublicWebPort = 80;
constexpr int kRegistrationServerPort = 443;

void report(const char* what, const char* detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail);
}

} // namespace

extern "C" std::vector<int> get_network_interface(bool& anyUp)
{
    anyUp = false;
    std::vector<int> flags;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return flags;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        flags.push_back(int(entry->ifa_flags));
        if (entry->ifa_flags & IFF_UP)
            anyUp = true;
    }
    freeifaddrs(list);
    return flags;
}

extern "C" bool connect_check(const char* host, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        report("can not create socket", std::strerror(errno));
        return false;
    }

    // The proxy variables are complete only once detection has published its type.
    const bool proxyKnown = proxy_type.load(std::memory_order_acquire) >= 0;
    const int targetPort = proxyKnown && proxy_port != 0 ? proxy_port : port;
    const QByteArray targetName = proxyKnown && !proxy_adderss.isEmpty() ? proxy_adderss : QByteArray(host ? host : "");

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(targetName.constData(), nullptr, &hints, &found);
    if (lookup != 0 || !found) {
        report("error: DNS failed", gai_strerror(lookup));
        ::close(fd);
        return false;
    }
    char dotted[INET_ADDRSTRLEN] = {};
    const auto* resolved = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool printed = ::inet_ntop(AF_INET, &resolved->sin_addr, dotted, sizeof dotted) != nullptr;
    ::freeaddrinfo(found);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(uint16_t(targetPort));
    const int converted = printed ? ::inet_pton(AF_INET, dotted, &target.sin_addr) : -1;
    if (converted < 0) {
        report("error: first parameter is not a valid address family", std::strerror(errno));
        ::close(fd);
        return false;
    }
    if (converted == 0) {
        report("error: second parameter is not a valid address", std::strerror(errno));
        ::close(fd);
        return false;
    }

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        report("connect failed", std::strerror(errno));
        ::close(fd);
        return false;
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    return true;
}

extern "C" bool hasInternetConnection()
{
    bool anyUp = false;
    const std::vector<int> flags = get_network_interface(anyUp);
    if (proxy_type.load(std::memory_order_acquire) == 0 && flags == network_interface_old && detect_result.load() == 1)
        return true;
    if (!network_interface_old.empty() && flags != network_interface_old)
        detect_result.store(-1);

    const Deployment deployment = Deployment::current();
    const QByteArray publicHost = deployment.publicWebHost().toLatin1();
    bool online = connect_check(publicHost.constData(), kPublicWebPort);
    if (!online) {
        const QByteArray serverHost = deployment.registrationServerHostName().toLatin1();
        const quint16 serverPort = deployment.registrationServerPort();
        online = connect_check(serverHost.constData(), serverPort ? serverPort : kRegistrationServerPort);
    }
    detect_result.store(online ? 1 : 0);
    network_interface_old = flags;
    return online;
}
