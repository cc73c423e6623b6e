/*
 * Makes sure the shared templates and single-instance services exist. Templates are registered
 * first because Instantiate looks them up by path, and each step checks before acting, so every
 * scene can call it again.
 */
#include "core/SceneServices.h"

#include "core/ResourceManager.h"
#include "core/SceneChanger.h"
#include "engine/World.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Core {

void SceneServices::Ensure(Engine::World& world) {
    if (!world.HasTemplate(ResourceManager::TEMPLATE_PATH)) ResourceManager::RegisterTemplate(world);
    if (!world.HasTemplate(AdvertiseManager::TEMPLATE_PATH)) AdvertiseManager::RegisterTemplate(world);
    if (!world.HasTemplate(ResourceManager::SCENE_CHANGE_TEMPLATE)) SceneChanger::RegisterTemplate(world);
    if (!ResourceManager::instance) world.Instantiate(ResourceManager::TEMPLATE_PATH);
    if (!AdvertiseManager::instance) world.Instantiate(AdvertiseManager::TEMPLATE_PATH);
}

}  // namespace Veldane::Core
