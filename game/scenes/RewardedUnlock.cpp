#include "scenes/RewardedUnlock.h"

#include "ads/AdNetwork.h"
#include "bridge/NativeBridge.h"
#include "core/StoreKeys.h"
#include "scene/Node.h"

bool askRewardedUnlock(engine::Node& owner, std::string lockKey, std::function<void()> unlocked) {
    if (!NativeBridge::isInternetConnected()) return false;
    // A flag left over from an earlier video must not unlock this one.
    NativeBridge::SetUserDefaultBool(keys::kVideoCompleted, false);
    AdNetwork::getInstance()->RewardAdShow();
    owner.unscheduleUpdate();
    owner.scheduleUpdate([&owner, key = std::move(lockKey), done = std::move(unlocked)](double) {
        // The flag only counts while online: the host may report a video it could not have shown.
        if (!NativeBridge::isInternetConnected()) return;
        if (!NativeBridge::GetUserDefaultBool(keys::kVideoCompleted)) return;
        NativeBridge::SetUserDefaultBool(key, true);
        if (done) done();
        owner.unscheduleUpdate();
    });
    return true;
}
