#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class CustomUIProvider;

// The custom user interfaces the host knows, by the match name of the effect that has one. Each
// custom parameter row gets a fresh provider from the factory (providers keep gesture state).
// Standard() is the process-wide registry the rows use, holding the host's own effects' (the
// distortion grid); tests register theirs there for a scope (Registration). UI thread only.
class CustomUIRegistry {
 public:
  using Factory = std::function<std::unique_ptr<CustomUIProvider>()>;

  static CustomUIRegistry& Standard();

  // Replaces what was registered under `matchName`; returns that (empty when nothing was).
  Factory Register(std::string matchName, Factory factory);
  void Unregister(std::string_view matchName);
  // A new provider for the effect; null when it has no custom user interface.
  std::unique_ptr<CustomUIProvider> Create(std::string_view matchName) const;
  bool Has(std::string_view matchName) const;

  // Registers a factory for its own lifetime and puts back what it replaced.
  class Registration {
   public:
    Registration(std::string matchName, Factory factory,
                 CustomUIRegistry& registry = CustomUIRegistry::Standard());
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

   private:
    CustomUIRegistry& mRegistry;  // not owned; outlives the registration
    std::string mMatchName;
    Factory mPrevious;
  };

 private:
  std::map<std::string, Factory, std::less<>> mFactories;
};
