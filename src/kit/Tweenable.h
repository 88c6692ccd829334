#pragma once
// Objects whose numeric properties the tween kit can animate, addressed by name.
#include <memory>
#include <string_view>

namespace kit {

class Tweenable : public std::enable_shared_from_this<Tweenable> {
 public:
  virtual ~Tweenable() = default;
  // Reads / writes the named property; false when the object has no such property.
  virtual bool getProperty(std::string_view name, double& out) const = 0;
  virtual bool setProperty(std::string_view name, double value) = 0;
};

}  // namespace kit
