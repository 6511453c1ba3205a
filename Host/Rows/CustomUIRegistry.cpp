/*
 * Keeps a map from effect match name to a factory that makes a fresh custom interface provider,
 * plus a scoped Registration that swaps a factory in and restores the old one when it goes away.
 * Register hands back whatever it replaced. Registration keeps that and later either puts it back
 * or erases the entry when there was none.
 */
#include "Host/Rows/CustomUIRegistry.h"

#include <utility>

#include "Host/Model/EffectCatalogue.h"
#include "Host/Rows/CustomUIProvider.h"
#include "Host/Rows/GridDistortionUI.h"

CustomUIRegistry& CustomUIRegistry::Standard() {
  static CustomUIRegistry* registry = [] {
    auto* made = new CustomUIRegistry();  // never destroyed: rows may outlive static teardown
    made->Register(kMatchName_GridDistortion, [] { return std::make_unique<GridDistortionUI>(); });
    return made;
  }();
  return *registry;
}

CustomUIRegistry::Factory CustomUIRegistry::Register(std::string matchName, Factory factory) {
  // operator[] inserts an empty factory for a new name, so the exchange below then returns an
  // empty Factory, which Registration reads as nothing to restore.
  Factory& slot = mFactories[std::move(matchName)];
  return std::exchange(slot, std::move(factory));
}

void CustomUIRegistry::Unregister(std::string_view matchName) {
  if (const auto found = mFactories.find(matchName); found != mFactories.end()) {
    mFactories.erase(found);
  }
}

std::unique_ptr<CustomUIProvider> CustomUIRegistry::Create(std::string_view matchName) const {
  const auto found = mFactories.find(matchName);
  // A name registered with an empty std::function counts as having no custom interface, both here
  // and in Has.
  if (found == mFactories.end() || !found->second) {
    return nullptr;
  }
  return found->second();
}

bool CustomUIRegistry::Has(std::string_view matchName) const {
  const auto found = mFactories.find(matchName);
  return found != mFactories.end() && found->second;
}

CustomUIRegistry::Registration::Registration(std::string matchName, Factory factory,
                                             CustomUIRegistry& registry)
    : mRegistry(registry), mMatchName(std::move(matchName)) {
  mPrevious = mRegistry.Register(mMatchName, std::move(factory));
}

CustomUIRegistry::Registration::~Registration() {
  // An empty previous factory means the name was new (or held an empty factory), so the entry is
  // erased rather than re-registered as empty.
  if (mPrevious) {
    mRegistry.Register(mMatchName, std::move(mPrevious));
  } else {
    mRegistry.Unregister(mMatchName);
  }
}
