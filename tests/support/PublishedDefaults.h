// The check that the published interface of a component class keeps the
// promises the form writer relies on.
#pragma once

#include <string>
#include <vector>

namespace vcl {
struct TComponentClass;
}

namespace corvane_test {

// A new object of the class writes none of the properties that declare a
// default ("default:X" class info): each declared default names a published
// property and is the value the object starts with, as the form writer
// compares them. Every stored rule ("stored:X") names a method the writer
// can call. Failures name the class and the property. A property in
// `startsElsewhere` is one whose class sets it away from the declared
// default in its constructor, as the VCL's classes sometimes do: a new
// object writes it.
void ExpectDeclaredDefaultsHold(const vcl::TComponentClass* componentClass,
                                const std::vector<std::string>& startsElsewhere = {});

}  // namespace corvane_test
