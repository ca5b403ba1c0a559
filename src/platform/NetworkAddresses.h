#pragma once

#include <QHostAddress>
#include <QList>

// The machine's network addresses, as QNetworkInterface::allAddresses() lists them. Listing them
// asks the kernel about every interface, so they are read again only after the kernel's routing
// socket reported a change of an address or an interface since the last reading, or when that
// socket cannot tell (none could be opened, or it lost messages).
namespace NetworkAddresses {
QList<QHostAddress> current();
}
