#include "platform/NetworkAddresses.h"

#include <QMutex>
#include <QNetworkInterface>

#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class Watch
{
public:
    Watch()
    {
        m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (m_fd < 0)
            return;
        sockaddr_nl local {};
        local.nl_family = AF_NETLINK;
        local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    ~Watch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Called before the list is read: a change that comes while it is read stays in the socket
    // and is seen at the next call. Any message counts, also a link's news that changes no
    // address (a wireless interface sends many): a needless reading costs only time.
    bool changed()
    {
        if (m_fd < 0)
            return true;
        bool changed = false;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                changed = true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // ENOBUFS: messages were lost. Anything else: the socket can no longer tell.
            changed = true;
            if (n < 0 && errno == ENOBUFS)
                continue;
            break;
        }
        return changed;
    }

private:
    int m_fd = -1;
};

} // namespace

QList<QHostAddress> NetworkAddresses::current()
{
    static QMutex mutex;
    static Watch watch;
    static bool listed = false;
    static QList<QHostAddress> addresses;

    QMutexLocker lock(&mutex);
    if (watch.changed() || !listed) {
        addresses = QNetworkInterface::allAddresses();
        listed = true;
    }
    return addresses;
}
