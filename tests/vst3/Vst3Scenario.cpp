// vst3_scenario MODULE OUT_DIR [--reference DIR]: loads a VST 3 module as a
// host does (its load call, then the factory), and writes what it answers:
// the factory's and parameters' texts, the texts read back, the program
// names, the state, and audio in 32 and 64 bits with parameter changes at
// sample offsets. With --reference it compares every file byte for byte with
// another run's (the Linux module's, for a Windows module under Wine). On
// Windows the plug view is also attached to a real window of the host.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vst3/Vst3View.h"
#include "tests/vst3/Vst3HostObjects.h"
#include "tests/support/ReferenceFiles.h"
#include "tests/windows/ModuleLoader.h"

#ifdef _WIN32
#include <windows.h>

#include <set>

#include "tests/support/GdiCapture.h"
#endif

namespace {

using namespace testing_vst3;
using testing_reference::compareWithReference;
using testing_reference::writeFile;

// Drives one plug-in instance through a fixed script and collects its answers as strings of bytes:
// texts, float audio, double audio, then the state. main loads the module, queries the instance's
// interfaces and hands them to the helpers, which on Windows also check the view. The instance and
// the factory are released and the module's exit call made before the strings are written and
// compared. Numbers in the texts are written as the hexadecimal bits of a double, so a difference
// in the last bit shows: 0.5 becomes 3fe0000000000000.
std::string hexBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// Runs 2000 frames of fixed noise through the plug-in in two blocks of 1000 and returns the raw
// output, the whole left channel and then the whole right: 16000 bytes for float, 32000 for
// double. Setup comes before activation, and activation before processing; the end undoes the last
// two in reverse.
template <class Sample>
std::string processAudio(vst3::IComponent* component, vst3::IAudioProcessor* processor) {
    const int frames = 2000;
    const vst3::int32 size = sizeof(Sample) == 8 ? vst3::kSample64 : vst3::kSample32;
    vst3::ProcessSetup setup{0, size, frames, 48000.0};
    // The refusal becomes the file's content in place of samples, so it shows as a difference from
    // a reference run that did process.
    if (processor->setupProcessing(setup) != vst3::kResultOk) return "setup refused";
    component->setActive(1);
    processor->setProcessing(1);
    std::vector<Sample> inL(frames), inR(frames), outL(frames), outR(frames);
    std::uint32_t seed = 5;
    for (int i = 0; i < frames; ++i) {
        // A linear congruential generator with a fixed seed, wrapping modulo 2^32, so each run
        // gets the same input. The top 24 bits divided by 2^24, less 0.5, lie from -0.5 up to just
        // below 0.5. Such values fit a float exactly, so the 32-bit and 64-bit runs hear the same
        // signal.
        seed = seed * 1664525u + 1013904223u;
        inL[static_cast<std::size_t>(i)] =
            static_cast<Sample>(static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
        seed = seed * 1664525u + 1013904223u;
        inR[static_cast<std::size_t>(i)] =
            static_cast<Sample>(static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
    }
    // The bus structs point at these two arrays, not at the samples. Moving the entries on after a
    // block is therefore enough to give the next call the next 1000 frames.
    Sample* in[2] = {inL.data(), inR.data()};
    Sample* out[2] = {outL.data(), outR.data()};
    vst3::AudioBusBuffers inputs{}, outputs{};
    inputs.numChannels = outputs.numChannels = 2;
    if constexpr (sizeof(Sample) == 8) {
        inputs.channelBuffers64 = in;
        outputs.channelBuffers64 = out;
    } else {
        inputs.channelBuffers32 = in;
        outputs.channelBuffers32 = out;
    }
    // Two blocks, the changes at offsets inside them.
    for (int block = 0; block < 2; ++block) {
        ParameterChanges changes;
        // The first block changes parameter 0 to 0.15 at 17, parameter 1 to 0.8 at 640 and
        // parameter 2 to 3/9 at 999, the block's last frame. The second has 0.65 at 317, 0.5 at
        // 640 and 7/9 at 499. Offsets count from the start of their own block and must stay below
        // 1000.
        changes.add(0, 17 + block * 300, 0.15 + 0.5 * block);
        changes.add(1, 640, 0.8 - 0.3 * block);
        changes.add(2, 999 - block * 500, (3.0 + 4 * block) / 9.0);
        vst3::ProcessData data{};
        data.symbolicSampleSize = size;
        data.numSamples = frames / 2;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.inputParameterChanges = &changes;
        processor->process(data);
        for (int c = 0; c < 2; ++c) {
            in[c] += frames / 2;
            out[c] += frames / 2;
        }
    }
    processor->setProcessing(0);
    component->setActive(0);
    std::string bytes(reinterpret_cast<const char*>(outL.data()), outL.size() * sizeof(Sample));
    bytes.append(reinterpret_cast<const char*>(outR.data()), outR.size() * sizeof(Sample));
    return bytes;
}

// Builds the text file: for each parameter its record, then for each sample value the display
// text, the value parsed back from that text and the plain value. Layout and order are part of the
// byte comparison, so changing either makes older reference files differ.
std::string texts(vst3::IPluginFactory* factory, vst3::IEditController* controller,
                  vst3::IUnitInfo* units) {
    std::ostringstream out;
    vst3::PFactoryInfo info{};
    factory->getFactoryInfo(&info);
    vst3::PClassInfo classInfo{};
    factory->getClassInfo(0, &classInfo);
    out << "vendor " << info.vendor << "\nclass " << classInfo.name << " " << classInfo.category
        << "\n";
    const double values[] = {0.0, 0.1, 0.25, 0.5, 0.77, 8.0 / 9, 1.0};
    for (vst3::int32 index = 0; index < controller->getParameterCount(); ++index) {
        vst3::ParameterInfo parameter{};
        controller->getParameterInfo(index, parameter);
        out << "parameter " << parameter.id << " " << narrow(parameter.title) << " ["
            << narrow(parameter.units) << "] steps " << parameter.stepCount << " default "
            << hexBits(parameter.defaultNormalizedValue) << "\n";
        for (double value : values) {
            vst3::String128 text{};
            controller->getParamStringByValue(parameter.id, value, text);
            // Lies outside the normalized range 0 to 1, so a parse that fails and leaves it alone
            // shows up in the file as the bits of -1.
            vst3::ParamValue back = -1.0;
            controller->getParamValueByString(parameter.id, text, back);
            out << "  " << hexBits(value) << " \"" << narrow(text) << "\" -> " << hexBits(back)
                << " plain " << hexBits(controller->normalizedParamToPlain(parameter.id, value))
                << "\n";
        }
    }
    for (vst3::int32 program = 0; program < 4; ++program) {
        vst3::String128 name{};
        units->getProgramName(0, program, name);
        out << "program " << program << " " << narrow(name) << "\n";
    }
    return out.str();
}

#ifdef _WIN32
LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The host's message loop for a while; the view idles on its own window's timer.
void runMessages(int milliseconds) {
    // Empties the queue, then sleeps 20 ms, so 400 gives twenty rounds. Only the sleeps are
    // counted; handling the messages adds to the real time. Timer messages arrive only through
    // such a loop, so without it the view would not idle.
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 20) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(20);
    }
}

// The view in a top-level window of the host: one child window of the
// view's size showing the panel, gone again once the view is removed.
std::vector<std::string> checkView(vst3::IEditController* controller) {
    std::vector<std::string> failures;
    vst3::IPlugView* view = controller->createView("editor");
    if (view == nullptr) return {"view: createView gave none"};
    vst3::ViewRect size{};
    view->getSize(&size);
    const int width = size.right - size.left, height = size.bottom - size.top;
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.lpszClassName = "ToveraVst3ScenarioHost";
    RegisterClassA(&hostClass);
    // The size given here is the outer one, frame and title bar included. The extra 64 pixels each
    // way leave room for the view inside.
    HWND host = CreateWindowExA(0, hostClass.lpszClassName, "toVera VST 3 host",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width + 64, height + 64,
                                nullptr, nullptr, hostClass.hInstance, nullptr);
    if (host == nullptr) {
        failures.push_back("view: no host window (is there a display?)");
    } else if (view->isPlatformTypeSupported(vst3::kPlatformTypeHWND) != vst3::kResultTrue ||
               view->attached(host, vst3::kPlatformTypeHWND) != vst3::kResultOk) {
        failures.push_back("view: refused the host's HWND");
    } else {
        runMessages(400);
        HWND child = GetWindow(host, GW_CHILD);
        RECT client{};
        // A client rectangle starts at 0, 0, so its right and bottom are the child's width and
        // height.
        if (child == nullptr || !GetClientRect(child, &client) || client.right != width ||
            client.bottom != height) {
            failures.push_back("view: no window of its size in the host's");
        } else {
            const auto pixels = testing_win32::captureWindow(child, width, height);
            const std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
            // A window that was never painted has one colour or very few; sixteen different ones
            // are taken as proof that the panel was drawn.
            if (colours.size() < 16) failures.push_back("view: the window shows no panel");
            std::printf("view: a %d x %d window of %d colours\n", width, height,
                        static_cast<int>(colours.size()));
        }
        view->removed();
        // Two more rounds let messages left by the removal be handled before the host is searched
        // for a remaining child.
        runMessages(40);
        if (GetWindow(host, GW_CHILD) != nullptr) failures.push_back("view: removed left a window");
    }
    // The view is let go before its parent window, and the window destroyed before its class,
    // because Windows does not unregister a class that still has windows.
    view->release();
    if (host != nullptr) DestroyWindow(host);
    UnregisterClassA(hostClass.lpszClassName, hostClass.hInstance);
    return failures;
}
#endif

}  // namespace

// Returns 2 for a wrong command line, and 1 when the module or instance cannot be set up, a file
// cannot be written, the view check fails or a file differs from the reference. Otherwise it
// returns 0.
int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--reference") == 0)) {
        std::fprintf(stderr, "usage: vst3_scenario MODULE OUT_DIR [--reference DIR]\n");
        return 2;
    }
    ModuleLoader module(argv[1]);
    if (!module.isLoaded()) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], module.error().c_str());
        return 1;
    }
#ifdef _WIN32
    // The entry points differ by platform: InitDll and ExitDll take no argument, while ModuleEntry
    // takes a module handle, passed here as null. The exit function is looked up now, so that a
    // module without one is turned away before any instance exists.
    auto load = reinterpret_cast<bool (*)()>(module.symbol("InitDll"));
    auto unload = reinterpret_cast<bool (*)()>(module.symbol("ExitDll"));
    const bool loaded = load != nullptr && load();
#else
    auto load = reinterpret_cast<bool (*)(void*)>(module.symbol("ModuleEntry"));
    auto unload = reinterpret_cast<bool (*)()>(module.symbol("ModuleExit"));
    const bool loaded = load != nullptr && load(nullptr);
#endif
    auto getFactory = reinterpret_cast<vst3::GetFactoryProc>(module.symbol("GetPluginFactory"));
    if (!loaded || unload == nullptr || getFactory == nullptr) {
        std::fprintf(stderr, "the module has no VST 3 entry\n");
        return 1;
    }
    vst3::IPluginFactory* factory = getFactory();
    vst3::PClassInfo classInfo{};
    void* object = nullptr;
    if (factory == nullptr || factory->getClassInfo(0, &classInfo) != vst3::kResultOk ||
        factory->createInstance(classInfo.cid, vst3::IComponent::iid.data(), &object) !=
            vst3::kResultOk) {
        std::fprintf(stderr, "the factory made no instance\n");
        return 1;
    }
    auto* component = static_cast<vst3::IComponent*>(object);
    // Each successful query adds a reference, so these three pointers are released separately from
    // component, although they belong to the same instance.
    auto* processor = query<vst3::IAudioProcessor>(component);
    auto* controller = query<vst3::IEditController>(component);
    auto* units = query<vst3::IUnitInfo>(component);
    if (processor == nullptr || controller == nullptr || units == nullptr ||
        component->initialize(nullptr) != vst3::kResultOk) {
        std::fprintf(stderr, "the instance lacks an interface or did not initialize\n");
        return 1;
    }

    const std::string outDir = argv[2];
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("vst3_texts.txt", texts(factory, controller, units));
    files.emplace_back("vst3_audio32.bin", processAudio<float>(component, processor));
    files.emplace_back("vst3_audio64.bin", processAudio<double>(component, processor));
    MemoryStream state;
    // Taken after both audio runs, and the double run follows the float run on the same instance.
    // The order of these calls therefore shapes the output and has to match the run that made the
    // reference.
    component->getState(&state);
    files.emplace_back("vst3_state.bin", std::string(state.bytes.begin(), state.bytes.end()));
    int status = 0;
#ifdef _WIN32
    for (const std::string& failure : checkView(controller)) {
        std::printf("%s\n", failure.c_str());
        status = 1;
    }
#endif

    // The instance is terminated while its interfaces are still held, then these are released,
    // then the factory. The module's exit call comes last, as the releases run code inside the
    // module.
    component->terminate();
    units->release();
    controller->release();
    processor->release();
    component->release();
    factory->release();
    unload();

    for (const auto& file : files) {
        // A failed write or a difference sets the status but does not end the loop, so one run
        // reports on all the files.
        if (!writeFile(outDir + "/" + file.first, file.second.data(), file.second.size())) {
            std::printf("cannot write %s into %s\n", file.first.c_str(), outDir.c_str());
            status = 1;
            continue;
        }
        if (argc != 5) continue;
        // Compares the file just written to the output directory; an empty result means no
        // difference.
        const std::string difference = compareWithReference(file.first, outDir, argv[4]);
        if (difference.empty()) {
            std::printf("%s: the same bits as the reference\n", file.first.c_str());
        } else {
            std::printf("%s\n", difference.c_str());
            status = 1;
        }
    }
    return status;
}
