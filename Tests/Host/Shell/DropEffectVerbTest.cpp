// The drop-effect verb: a match name that may hold spaces, then a point.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Host/Shell/AutomationScript.h"

namespace {

// Returns the error message, or an empty string when the text parsed, so it can be streamed after
// an ASSERT or searched with find.
std::string ErrorOf(const AutomationScript::ParseResult& parsed) {
  const auto* error = std::get_if<ScriptError>(&parsed);
  return error != nullptr ? error->message : std::string();
}

}  // namespace

// The words before the two trailing integers form the match name, with the space between them
// kept; those two integers become the point.
TEST(DropEffectVerb, TakesAMatchNameWithSpacesAndThenThePoint) {
  const auto parsed = AutomationScript::Parse("drop-effect XO.KRVN GaussianBlur 120 340\n");
  ASSERT_TRUE(std::holds_alternative<AutomationScript>(parsed)) << ErrorOf(parsed);
  const auto& commands = std::get<AutomationScript>(parsed).Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].verb, ScriptVerb::kDropEffect);
  EXPECT_EQ(commands[0].text, "XO.KRVN GaussianBlur");
  EXPECT_EQ(commands[0].numbers, (std::vector<int>{120, 340}));
}

// Each case only looks for a keyword in the message: no name at all, only one coordinate, or
// coordinates that are not numbers.
TEST(DropEffectVerb, AMissingNameOrPointIsRefusedWithWhatItNeeds) {
  EXPECT_NE(ErrorOf(AutomationScript::Parse("drop-effect 120 340\n")).find("match name"),
            std::string::npos);
  EXPECT_NE(ErrorOf(AutomationScript::Parse("drop-effect XO.KRVN Tint 120\n")).find("integer"),
            std::string::npos);
  EXPECT_NE(ErrorOf(AutomationScript::Parse("drop-effect XO.KRVN Tint x y\n")).find("integer"),
            std::string::npos);
}
