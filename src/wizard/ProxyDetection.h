#pragma once

#include "kantrel/kantrel.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <vector>

#include <pthread.h>

// Process-wide result of the proxy detection started when the library is loaded. Host and
// port are written only by the detection thread and only before proxy_type is published
// (release); a reader that sees proxy_type >= 0 (acquire) may read them.
KANTREL_EXPORT extern std::atomic<int> proxy_type;
KANTREL_EXPORT extern int proxy_port;
KANTREL_EXPORT extern const unsigned short* proxy_address_KT;
KANTREL_EXPORT extern QByteArray proxy_adderss;
KANTREL_EXPORT extern QString proxy_address_qt;
KANTREL_EXPORT extern std::vector<int> network_interface_old;
KANTREL_EXPORT extern pthread_t _thread;

// Same contract as KTGetHTTPProxySetting: the proxy of the registration server's address.
extern "C" int GetHTTPProxySetting(char* host, int hostSize, unsigned short* port);

void setup_proxy();
void* run(void* argument);
// Called from the shared library's load and unload hooks only (tests call them directly).
void kt_load();
void kt_unload();
