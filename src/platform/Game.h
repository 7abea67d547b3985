#pragma once
// Everything the game's components use from the platform, in one place: the game's folders include
// this header and no other platform header (tests/check_game_includes.cmake holds the few
// exceptions). New platform services the game needs are added here.
#include "platform/PreferenceStore.h"
#include "platform/app/App.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/looks/Material.h"
#include "platform/looks/SceneLooks.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/AdvertisingSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Text.h"
