// AEffEditor: the base of a plug-in's editor as the host's editor opcodes see
// it. The effect owns its editor and deletes it last (AudioEffect's destructor).
#pragma once

#include <cstdint>

#include "platform/vst2/AEffect.h"

class AudioEffect;

// A key event of the editor opcodes: the character, the virtual key and the
// modifier bits, as the host passes them in index, value and opt.
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};

class AEffEditor {
public:
    // The derived editor attaches itself to the effect (setEditor); this base
    // only remembers the effect.
    explicit AEffEditor(AudioEffect* effect = nullptr) noexcept;
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // [editor] Stores the address of the editor's rectangle in *rect;
    // false when the editor has none.
    virtual bool getRect(ERect** rect);
    // [editor] ptr is the host's parent window; true when a window now exists.
    virtual bool open(void* ptr);
    // [editor]
    virtual void close();
    virtual bool isOpen();
    // [editor] The host's idle tick while the window is open.
    virtual void idle();
    // [editor] Keys the host forwards; true when the editor used the key.
    virtual bool onKeyDown(VstKeyCode& keyCode);
    virtual bool onKeyUp(VstKeyCode& keyCode);
    virtual bool setKnobMode(VstInt32 mode);

    AudioEffect* getEffect() const noexcept { return effect; }
    void* getSystemWindow() const noexcept { return systemWindow; }

protected:
    AudioEffect* effect;
    void* systemWindow;
};
