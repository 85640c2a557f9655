#pragma once
// The application object: one per process, created by the platform glue. The engine calls it at start,
// on going to the background and on returning to the foreground.

// What the engine asks for before it creates the view.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class GameApp {
public:
    GameApp();
    // Shuts the audio player down.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The application object alive now, or null.
    static GameApp* getInstance();

    // OpenGL ES context: RGBA 8888, depth 24, stencil 8, no multisampling.
    GLContextAttrs initGLContextAttrs() const;
    // The start sequence: view, first-launch defaults, audio and ad-pause state, then the first scene.
    bool applicationDidFinishLaunching();
    // Stops the frame loop and silences music and effects (nothing is paused or stopped).
    void applicationDidEnterBackground();
    // Restarts the frame loop and brings back the volumes of the switches that are on.
    void applicationWillEnterForeground();

    // Switches music on (on != 0) or off and stores the switch and its volume.
    static void setMusicStatus(float on);
    // Switches sound effects on (on != 0) or off and stores the switch and its volume.
    static void setSoundStatus(float on);
};
