/*
 * Maps the host's two sound callbacks to the bridge's muting and unmuting; the table is built on
 * the first call and shared by reference afterwards.
 */
#include "bridge/HostCallbackRow.h"

#include "bridge/NativeBridge.h"

const std::vector<HostCallbackRow>& bridgeCallbacks() {
    static const std::vector<HostCallbackRow> rows = {
        {"soundOn", 0,
         [](const std::vector<double>&) {
             NativeBridge::getInstance();
             NativeBridge::SoundOn();
         }},
        {"soundOff", 0,
         [](const std::vector<double>&) {
             NativeBridge::getInstance();
             NativeBridge::SoundOff();
         }},
    };
    return rows;
}
