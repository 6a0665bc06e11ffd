#pragma once
// The output's size in pixels. Headless runs keep 1920 x 1080 unless a test sets another.
class Screen {
public:
    static int width;
    static int height;
    static float dpi;
    static void Set(int w, int h) {
        width = w;
        height = h;
    }
};
