// The web build's sine, cosine and power, which the layer's rotations and
// highlights call: the browser's own Math functions, which the WebAssembly
// calls as they are (library_webgl.js), in place of libm's (8 KB more of
// WebAssembly) or a script function around each (compiled by the browser
// on the way to the first frame).
extern "C" {
double BrowserSine(double x);
double BrowserCosine(double x);
double BrowserPower(double base, double exponent);

double sin(double x)
{
    return BrowserSine(x);
}

double cos(double x)
{
    return BrowserCosine(x);
}

float powf(float base, float exponent)
{
    return static_cast<float>(BrowserPower(base, exponent));
}
}
