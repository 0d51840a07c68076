// Runs before the program (emcc --pre-js), through emscripten's documented
// Module hooks alone.
//
// The WebAssembly rides in the page in hexadecimal in an inert script
// element (#halvenor-wasm), decoded and compiled at once, so that nothing is
// fetched or waited for. A page whose WebAssembly cannot be compiled (a
// Content-Security-Policy without 'wasm-unsafe-eval') says why in the
// "Error" dialog and ends with status 1, as the program's own failures do
// (library_web.js's ShowErrorText and ShowEnded).
//
// The toolkit's loop waits for the page's events inside main (Asyncify), so
// main is started here as an asynchronous call, and the program is ended
// with the status main returns after those waits, as a return from main
// does everywhere else.
//
// Standard error goes to the console's errors (standard output to its log,
// as the runtime has it). main is started below, not by the runtime
// (INVOKE_RUN=0).
Module['printErr'] = function (text) {
  console.error(text);
};

function ShowStartFailure(error) {
  var what = 'Halvenor: cannot start: the browser does not let the page run its WebAssembly';
  var why = String(error).replace(/[. ]+$/, '');
  var advice =
    "If the site sends a Content-Security-Policy, allow 'wasm-unsafe-eval' in its script-src, " +
    'or open the page from disk.';
  console.error(what + ' (' + why + '). ' + advice);
  ShowErrorText(what + ' (' + why + ').\n' + advice);
  ShowEnded('Halvenor', 1);
}

function DecodeHex(text) {
  var bytes = new Uint8Array(text.length >> 1);
  // '0'-'9' and 'a'-'f' to their values
  var digit = function (at) {
    var code = text.charCodeAt(at);
    return code < 97 ? code - 48 : code - 87;
  };
  for (var i = 0; i < bytes.length; ++i) bytes[i] = (digit(2 * i) << 4) | digit(2 * i + 1);
  return bytes;
}

Module['instantiateWasm'] = function (imports, receiveInstance) {
  var text = document.getElementById('halvenor-wasm').textContent;
  // The browser's own decoder where it has one: a loop in a script that has
  // only just been parsed runs interpreted, about 2.5 ms in Chromium.
  var bytes = Uint8Array['fromHex'] ? Uint8Array['fromHex'](text) : DecodeHex(text);
  var instance;
  try {
    instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
  } catch (error) {
    // (The runtime then waits for its WebAssembly for ever: main never runs.)
    ShowStartFailure(error);
    return {};
  }
  receiveInstance(instance);
  return instance.exports;
};

// exit() must unwind the program's stack, so it throws: this, which ends
// nothing else. Its status is kept for an exit() that could not end the
// runtime.
var programEnded = {};
var exitStatus = 0;
Module['quit'] = function (status) {
  exitStatus = status;
  throw programEnded;
};

Module['onRuntimeInitialized'] = function () {
  var ignoreEnd = function (thrown) {
    if (thrown !== programEnded) throw thrown;
  };
  // An exit() while main waits (Escape) cannot end the runtime, which the
  // asynchronous call keeps alive: emscripten_force_exit can, with its status.
  var endWithStatus = function (status) {
    try {
      _emscripten_force_exit(status);
    } catch (thrown) {
      ignoreEnd(thrown);
    }
  };
  // main called straight, as ccall calls it but without its argument
  // conversions: the runtime is kept alive once main has returned or
  // unwound (so that an exit() before then ends it), and a main that waited
  // ends when its rewound stack does.
  var main;
  try {
    var status = _main(0, 0);
    runtimeKeepalivePush();
    main = Asyncify.currData ? Asyncify.whenDone() : Promise.resolve(status);
  } catch (thrown) {
    // exit() before main first waited: the program has ended.
    ignoreEnd(thrown);
    return;
  }
  main.then(endWithStatus, function (thrown) {
    ignoreEnd(thrown);
    endWithStatus(exitStatus);
  });
};
