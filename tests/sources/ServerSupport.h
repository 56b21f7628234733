// The real servers the source tests talk to, started from Debian's packages
// on 127.0.0.1 with free ports, each in a temporary folder of its own, and
// stopped when the object goes.
#pragma once

#include <QTemporaryDir>

#include <sys/types.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct mosquitto;

namespace corvane_test {

// A port nothing listens on now (the system's choice for port 0).
int FreePort();
// Whether something accepts a TCP connection on 127.0.0.1:port.
bool PortAccepts(int port);
// Runs the Qt event loop (so queued work reaches the GUI thread) until
// the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
// Runs a shell command; true when it exits 0.
bool Shell(const std::string& command);

// A child process with its output in a log file.
class TProcess {
public:
    TProcess() = default;
    ~TProcess() { Stop(); }
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;
    bool Start(const std::vector<std::string>& argv, const std::string& logFile);
    // SIGTERM, then SIGKILL after a few seconds; waits for it.
    void Stop();
    // SIGKILL, as a crash would end it.
    void Kill();
    bool Running() const { return FPid > 0; }
    std::string Log() const;

private:
    pid_t FPid = -1;
    std::string FLogFile;
};

// A made-up certificate authority and a server certificate it signed for
// 127.0.0.1, and a second authority that signed nothing here.
struct TCertificates {
    bool Make(const std::string& folder);
    std::string CA, ServerCert, ServerKey, OtherCA;
};

// mosquitto with a plain and a TLS listener, both asking for a user name
// and password from a password file.
class TMosquitto {
public:
    static constexpr const char* User = "sensor";
    static constexpr const char* Password = "s3cret-pass";
    bool Start();
    // Starts it again on the same ports, as after a crash.
    bool Restart();
    void Kill() { FProcess.Kill(); }
    void Stop() { FProcess.Stop(); }
    int Port = 0;
    int TlsPort = 0;
    TCertificates Certificates;
    std::string Folder() const { return FDir.path().toStdString(); }
    std::string Log() const { return FProcess.Log(); }

private:
    bool Launch();
    QTemporaryDir FDir;
    TProcess FProcess;
};

// A publisher on libmosquitto, the same library as the source.
class TPublisher {
public:
    ~TPublisher();
    // Connects anew, as after the broker's restart.
    bool Connect(int port);
    // Waits until the broker has the message (QoS 1).
    bool Publish(const std::string& topic, const std::string& payload, int qos = 1);

private:
    void Disconnect();
    mosquitto* FClient = nullptr;
};

// An HTTP server of the tests' own (tests/sources/exporter.py): in mode
// "exporter" it serves metrics of `instances` made-up machines for
// Prometheus; "slow" answers after a few seconds; "error500" answers 500.
class TTestHttpServer {
public:
    bool Start(const std::string& mode, int instances = 0);
    void Stop() { FProcess.Stop(); }
    int Port = 0;

private:
    QTemporaryDir FDir;
    TProcess FProcess;
};

// Prometheus scraping two node_exporters and the tests' exporter every
// second.
class TPrometheus {
public:
    // The test exporter in the given mode (see TTestHttpServer).
    bool Start(int syntheticInstances, const std::string& syntheticMode = "exporter");
    void Stop();
    // Stops one node_exporter, as a machine that goes away.
    void StopNode(int index) { FNodes[static_cast<size_t>(index)]->Stop(); }
    int Port = 0;
    std::vector<int> NodePorts;
    int SyntheticPort = 0;
    std::string URL() const { return "http://127.0.0.1:" + std::to_string(Port); }
    std::string Log() const { return FProcess.Log(); }

private:
    QTemporaryDir FDir;
    TProcess FProcess;
    std::vector<std::unique_ptr<TProcess>> FNodes;
    TTestHttpServer FSynthetic;
};

// The body of an HTTP GET, or empty (status in *status when given).
std::string HttpGet(const std::string& url, int* status = nullptr);

}  // namespace corvane_test
