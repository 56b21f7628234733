/*
 * Creates one object of a component class, writes it as text and checks that text against the
 * class info entries of its meta-object. A first pass takes the declared defaults, a second the
 * stored rules.
 */
#include "tests/support/PublishedDefaults.h"

#include <gtest/gtest.h>
#include <QMetaClassInfo>

#include <algorithm>
#include <memory>

#include "vcl/core/Classes.h"
#include "vcl/streaming/FormWriter.h"

namespace corvane_test {

void ExpectDeclaredDefaultsHold(const vcl::TComponentClass* componentClass,
                                const std::vector<std::string>& startsElsewhere) {
    ASSERT_NE(componentClass, nullptr);
    SCOPED_TRACE(vcl::ClassNameOf(componentClass));
    std::unique_ptr<vcl::TComponent> object(componentClass->Create(nullptr));
    object->SetName("X");
    const vcl::String text = vcl::WriteComponentText(object.get());
    const QMetaObject* meta = object->metaObject();
    int declared = 0;
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const vcl::String name = meta->classInfo(i).name();
        if (name.rfind("default:", 0) != 0) continue;
        // The prefix has 8 characters, so "default:Width" leaves "Width".
        const vcl::String property = name.substr(8);
        SCOPED_TRACE(property);
        EXPECT_GE(meta->indexOfProperty(property.c_str()), 0) << "a default for a property that is not published";
        // The line break, the two spaces and " = " pin the whole name at the object's own
        // indentation: "Width" does not match a "ClientWidth" line or a deeper one.
        const bool written = text.find("\n  " + property + " = ") != vcl::String::npos;
        const bool elsewhere =
            std::find(startsElsewhere.begin(), startsElsewhere.end(), property) != startsElsewhere.end();
        EXPECT_EQ(written, elsewhere) << text;
        ++declared;
    }
    // Without this, a class that declares no default would pass unchecked.
    EXPECT_GT(declared, 0);
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const vcl::String name = meta->classInfo(i).name();
        const vcl::String rule = meta->classInfo(i).value();
        // "nonempty" names no method, so it is not looked up.
        if (name.rfind("stored:", 0) != 0 || rule == "nonempty") continue;
        EXPECT_GE(meta->indexOfMethod((rule + "()").c_str()), 0) << rule;
    }
}

}  // namespace corvane_test
