/*
 * Checks that a TComponent owner holds the components made through Make and finds them by name
 * ignoring case. It also checks that the owner destroys them in reverse order of making when it
 * goes.
 */
#include "component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filled by Probe's destructor, so the order of destruction can be compared once the owner's scope
// ends.
std::vector<std::string> destroyed;

class Probe : public vcl::TComponent {
public:
    Probe(vcl::TComponent* owner, std::string name) : TComponent(owner) { Name = std::move(name); }
    ~Probe() override { destroyed.push_back(Name); }
};

TEST(Component, OwnerDestroysItsComponentsLastMadeFirst) {
    destroyed.clear();
    {
        vcl::TComponent form;
        auto& a = form.Make<Probe>("A");
        form.Make<Probe>("B");
        EXPECT_EQ(a.Owner(), &form);
        EXPECT_EQ(form.ComponentCount(), 2);
        EXPECT_EQ(form.FindComponent("b"), form.Components(1));
        EXPECT_EQ(form.FindComponent("C"), nullptr);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"B", "A"}));
}

}  // namespace
