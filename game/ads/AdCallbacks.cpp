/*
 * Supplies the table that links callback names from the host to the ad singleton. A row either
 * holds a lambda that converts the host's numbers and calls a handler, or a null lambda followed
 * by a static function returning a string. The number after the name matches how many arguments
 * the lambda reads.
 */
#include "ads/AdCallbacks.h"

#include <algorithm>
#include <climits>

#include "ads/AdNetwork.h"

namespace {

using Numbers = std::vector<double>;

// Looked up on every call and not stored, because resetInstance may delete the singleton and a
// later call then creates a new one.
AdNetwork& ads() { return *AdNetwork::getInstance(); }

// An int parameter from the host's number, clamped so that a wild value cannot overflow the conversion.
int toInt(double v) { return int(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); }

}  // namespace

const std::vector<HostCallbackRow>& adCallbacks() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const std::vector<HostCallbackRow> rows = {
        {"bannerAdScaleGet", 2, [](const Numbers& a) { ads().bannerAdScaleGet(toInt(a[0]), float(a[1])); }},
        {"admobAdReceive", 1, [](const Numbers& a) { ads().admobAdReceive(float(a[0])); }},
        {"adViewWillPresentScreen", 1, [](const Numbers& a) { ads().adViewWillPresentScreen(float(a[0])); }},
        {"adViewDidDismissScreen", 1, [](const Numbers& a) { ads().adViewDidDismissScreen(float(a[0])); }},
        {"bannerAdScaleFaild", 0, [](const Numbers&) { ads().bannerAdScaleFaild(); }},
        {"bannerAdNotShow", 0, [](const Numbers&) { ads().bannerAdNotShow(); }},
        {"rewardAdShowDone", 0, [](const Numbers&) { ads().rewardAdShowDone(); }},
        {"rewardAdShowFailed", 0, [](const Numbers&) { ads().rewardAdShowFailed(); }},
        {"fulladCloseAnroid", 0, [](const Numbers&) { ads().fulladCloseAnroid(); }},
        {"openadCloseAnroid", 0, [](const Numbers&) { ads().openadCloseAnroid(); }},
        {"applovinIdSet", 0, nullptr, &AdNetwork::applovinIdSet},
        {"startAppIdSet", 0, nullptr, &AdNetwork::startAppIdSet},
        {"ironSourceIdSet", 0, nullptr, &AdNetwork::ironSourceIdSet},
        {"firebaseid", 0, nullptr, &AdNetwork::firebaseid},
        {"firebasename", 0, nullptr, &AdNetwork::firebasename},
        {"firebasetype", 0, nullptr, &AdNetwork::firebasetype},
    };
    return rows;
}
