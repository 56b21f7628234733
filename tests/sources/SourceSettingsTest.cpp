// The sources' published interface, their settings sections and secrets,
// without a server.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <cstdlib>

#include "sources/untSources.h"
#include "tests/support/PublishedDefaults.h"
#include "tests/support/TestSupport.h"
#include "vcl/packages/Packages.h"

namespace corvane_test {
namespace {

using namespace untSources;

TEST(SourceClasses, DeclaredDefaultsHoldAndTheClassesAreOnTheirPalettePage) {
    ExpectDeclaredDefaultsHold(vcl::ClassOf<TMqttSource>());
    ExpectDeclaredDefaultsHold(vcl::ClassOf<TPrometheusSource>());
    // Registration comes before the lookups by name, which must then give the very class that
    // ClassOf names.
    untSources::Register();
    EXPECT_EQ(vcl::FindPaletteClass("TMqttSource"), vcl::ClassOf<TMqttSource>());
    EXPECT_EQ(vcl::FindPaletteClass("TPrometheusSource"), vcl::ClassOf<TPrometheusSource>());
    EXPECT_EQ(vcl::FindClass("TMqttSource"), vcl::ClassOf<TMqttSource>());
}

// Two sources are saved into one file under different sections and destroyed at the end of the
// block, so what the new objects hold afterwards can only come from the file. The second save must
// also leave the first section in place.
TEST(SourceSettings, ASavedSectionRestoresTheSameSourceAndNeverHoldsASecret) {
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/program.ini";
    {
        TMqttSource mqtt(nullptr);
        mqtt.SetIniSection("Broker");
        mqtt.SetHost("broker.example");
        mqtt.SetPort(8883);
        mqtt.SetCAFile("/etc/ssl/ca.pem");
        mqtt.SetUserName("u");
        // This password and the token below both contain "never-saved", so a single search of the
        // file covers both. The names of the password file and the token variable are not secret
        // and must be restored.
        mqtt.SetPassword("pw-never-saved");
        mqtt.SetPasswordFile("/run/secrets/mqtt");
        mqtt.SetQoS(0);
        mqtt.SetKeepAlive(20);
        TMqttBinding b;
        b.Topic = "plant/+/temp";
        b.ID = 100;
        b.Field = "values[2]";
        b.CaptionLevel = 2;
        // The trailing space is part of the value and must survive the file.
        b.Caption = "T ";
        b.DisplayFormat = "%4.1f";
        // This and the step have fractions, so a decimal comma in writing or reading would change
        // them. Both are exact in binary, which lets the checks below compare for equality.
        b.Maximum = 120.5;
        b.Step = 0.25;
        mqtt.AddBinding(b);
        mqtt.SaveSettings(file);
        TPrometheusSource prom(nullptr);
        prom.SetIniSection("Prom");
        prom.SetURL("https://prom.example:9090");
        prom.SetInterval(1500);
        prom.SetToken("token-never-saved");
        prom.SetTokenVariable("PROM_TOKEN");
        TPromBinding p;
        // The quotes, braces, brackets and equals signs in the query must come back unchanged from
        // the settings file.
        p.Query = "sum by (instance) (rate(node_cpu_seconds_total{mode!=\"idle\"}[1m]))";
        p.ID = 5;
        p.Label = "instance";
        prom.AddBinding(p);
        prom.SaveSettings(file);
    }
    const std::string text = ReadFile(file);
    EXPECT_EQ(text.find("never-saved"), std::string::npos) << text;

    // Under a comma locale too: numbers in the file are the same.
    vcl::FormatSettings.DecimalSeparator = ',';
    TMqttSource mqtt(nullptr);
    mqtt.SetIniSection("Broker");
    mqtt.RestoreSettings(file);
    // The separator is a global setting, so it is put back at once, before the checks and before
    // later tests can see it.
    vcl::FormatSettings.DecimalSeparator = '.';
    EXPECT_EQ(mqtt.Host(), "broker.example");
    EXPECT_EQ(mqtt.Port(), 8883);
    EXPECT_EQ(mqtt.CAFile(), "/etc/ssl/ca.pem");
    EXPECT_EQ(mqtt.PasswordFile(), "/run/secrets/mqtt");
    EXPECT_EQ(mqtt.QoS(), 0);
    EXPECT_EQ(mqtt.KeepAlive(), 20);
    // Stops the test here if the binding is missing, since the next line takes a reference to the
    // first one.
    ASSERT_EQ(mqtt.Bindings().size(), 1u);
    const TMqttBinding& b = mqtt.Bindings()[0];
    EXPECT_EQ(b.Topic, "plant/+/temp");
    EXPECT_EQ(b.ID, 100);
    EXPECT_EQ(b.Field, "values[2]");
    EXPECT_EQ(b.CaptionLevel, 2);
    EXPECT_EQ(b.Caption, "T ");
    EXPECT_EQ(b.DisplayFormat, "%4.1f");
    EXPECT_EQ(b.Maximum, 120.5);
    EXPECT_EQ(b.Step, 0.25);

    TPrometheusSource prom(nullptr);
    prom.SetIniSection("Prom");
    prom.RestoreSettings(file);
    EXPECT_EQ(prom.URL(), "https://prom.example:9090");
    EXPECT_EQ(prom.Interval(), 1500);
    EXPECT_EQ(prom.TokenVariable(), "PROM_TOKEN");
    ASSERT_EQ(prom.Bindings().size(), 1u);
    EXPECT_EQ(prom.Bindings()[0].Query, "sum by (instance) (rate(node_cpu_seconds_total{mode!=\"idle\"}[1m]))");
    EXPECT_EQ(prom.Bindings()[0].Label, "instance");
}

// Checks the order of lookup: a variable that is set wins over the file, an unset one falls back
// to the file, and with neither the result is empty and the problem says why.
TEST(SourceSettings, SecretsComeFromTheVariableOrTheFirstLineOfTheFile) {
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/secret";
    WriteFile(file, "line-one\nline-two\n");
    setenv("CORVANE_TEST_SECRET", "from-env", 1);
    String problem;
    EXPECT_EQ(ReadSecret("CORVANE_TEST_SECRET", file, problem), "from-env");
    // Only the text before the first line break counts, so "line-two" must not show up.
    EXPECT_EQ(ReadSecret("", file, problem), "line-one");
    EXPECT_TRUE(problem.empty());
    // Removing the variable sets up the fallback cases and also clears it for the rest of the
    // process.
    unsetenv("CORVANE_TEST_SECRET");
    EXPECT_EQ(ReadSecret("CORVANE_TEST_SECRET", file, problem), "line-one");
    EXPECT_EQ(ReadSecret("CORVANE_TEST_SECRET", "", problem), "");
    EXPECT_NE(problem.find("CORVANE_TEST_SECRET is not set"), std::string::npos) << problem;
    EXPECT_EQ(ReadSecret("", dir.path().toStdString() + "/missing", problem), "");
    EXPECT_NE(problem.find("cannot read"), std::string::npos) << problem;
    WriteFile(file, "");
    EXPECT_EQ(ReadSecret("", file, problem), "");
    EXPECT_NE(problem.find("empty"), std::string::npos) << problem;
    WriteFile(file, std::string(10000, 'k'));
    // A single line of 10000 characters comes back cut to 4096, so a wrong file cannot hand over
    // its whole content as a secret.
    EXPECT_EQ(ReadSecret("", file, problem).size(), 4096u);
}

// With no data component assigned, Open must leave the source inactive and its state Closed.
TEST(SourceSettings, ASourceWithoutDataStaysClosed) {
    TMqttSource mqtt(nullptr);
    mqtt.Open();
    EXPECT_FALSE(mqtt.Active());
    EXPECT_EQ(mqtt.State(), TSourceState::Closed);
}

}  // namespace
}  // namespace corvane_test
