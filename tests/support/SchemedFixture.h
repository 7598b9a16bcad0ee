#pragma once

#include "Views/Kit/ColorScheme.h"
#include "support/SchemedStyle.h"

#include <gtest/gtest.h>

#include <optional>

namespace sorvek::test {

// The fixture `Base` once in each colour scheme, the test's parameter: its widgets are built in
// the application's style for that scheme.
template <class Base>
class InEachScheme : public Base, public ::testing::WithParamInterface<ColorScheme> {
protected:
    void SetUp() override {
        Base::SetUp();
        scheme.emplace(this->GetParam());
    }
    void TearDown() override {
        scheme.reset();
        Base::TearDown();
    }
    std::optional<SchemedStyle> scheme;
};

} // namespace sorvek::test
