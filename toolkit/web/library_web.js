// The web backend's side in the page (linked with --js-library; the C++
// side calls these functions by the names toolkit/web/page.h declares): the
// frame that is the window, what the page records for the loop, the line
// that says the program has ended, and the "Error" box.
//
// webPage is the page's state, and this file its one owner: the frame's
// elements, the largest buffer the GL can draw, the records the listeners
// keep for the loop and the listeners themselves. The GL layer finds the
// canvas where emscripten's programs find theirs, Module.canvas.
mergeInto(LibraryManager.library, {
  // (Its parts that hold nothing yet are left out until they do: each is
  // read as false until then, which takes fewer bytes.)
  $webPage: {
    // frameBox, picture, closeBox: the frame, its canvas and its close box;
    // about: the line above the frame that says what it is and how it ends.
    // The largest buffer, in pixels, that the GL can draw.
    limit: [1e9, 1e9],
    // The one-off records (Escape, the close box, a restored context) since
    // the loop last took them.
    records: 0,
    // recorded: whether something was recorded since the loop last waited;
    // waker: what wakes it when it waits; forget: what stops watching the
    // page, while it is watched.
  },

  // Wakes the loop, if it waits, to take the records.
  $WakeLoop__deps: ['$webPage'],
  $WakeLoop: function () {
    webPage.recorded = true;
    const go = webPage.waker;
    webPage.waker = null;
    if (go) go();
  },

  $PixelRatio: function () {
    return devicePixelRatio || 1;
  },

  // The whole number of device pixels nearest to pixels, and no more than
  // most, whose length in CSS px the layout holds exactly (it keeps lengths
  // in 64ths of a CSS px): a canvas placed or sized between device pixels is
  // resampled by the compositor, its edges blended, at zooms such as 125 %.
  $HeldPixels__deps: ['$PixelRatio'],
  $HeldPixels: function (pixels, most) {
    const ratio = PixelRatio();
    for (let step = 0; step <= 32; ++step)
      for (const candidate of [pixels - step, pixels + step]) {
        const held = (candidate / ratio) * 64;
        if (candidate >= 1 && candidate <= most && Math.abs(held - Math.round(held)) < 1e-6) return candidate;
      }
    return Math.min(pixels, most);
  },

  // The CSS length nearest to css that falls on a whole device pixel.
  $OnDevicePixel__deps: ['$PixelRatio', '$HeldPixels'],
  $OnDevicePixel: function (css) {
    const ratio = PixelRatio();
    return HeldPixels(Math.round(css * ratio), Infinity) / ratio;
  },

  // Places the frame's corner near (x, y) in the page, where the canvas
  // falls on whole device pixels, and within the page's first viewport as
  // far as the frame fits in it, as a desktop keeps a window's title bar on
  // screen.
  $PlaceFrame__deps: ['$webPage', '$OnDevicePixel'],
  $PlaceFrame: function (x, y) {
    const frame = webPage.frameBox;
    const canvas = webPage.picture;
    const viewport = document.documentElement;
    const box = frame.getBoundingClientRect();
    const inner = canvas.getBoundingClientRect();
    const left = Math.max(0, Math.min(x, viewport.clientWidth - box.width));
    const top = Math.max(0, Math.min(y, viewport.clientHeight - box.height));
    // The canvas's offset in the frame (its border, the title bar) is kept.
    const offsetX = inner.left - box.left;
    const offsetY = inner.top - box.top;
    frame.style.left = `${OnDevicePixel(left + offsetX) - offsetX}px`;
    frame.style.top = `${OnDevicePixel(top + offsetY) - offsetY}px`;
  },

  // Where the frame's corner is, in the page.
  $FramePlace__deps: ['$webPage'],
  $FramePlace: function () {
    const box = webPage.frameBox.getBoundingClientRect();
    return [box.left + window.scrollX, box.top + window.scrollY];
  },

  // Puts markup at the end of parent (or at its start, first) and returns
  // its first element: the page's parts are made from markup, far fewer
  // bytes than making each element by hand. (What the program says goes in
  // as text, never as markup.)
  $AddMarkup: function (parent, markup, first) {
    parent.insertAdjacentHTML(first ? 'afterbegin' : 'beforeend', markup);
    return first ? parent.firstElementChild : parent.lastElementChild;
  },

  // Says that the program has ended, and with which status, as a terminal
  // would, with a way to start it again; a screen reader says it too.
  // (web_start.js says it for a page whose WebAssembly cannot start.)
  $ShowEnded__deps: ['$AddMarkup'],
  $ShowEnded: function (title, status) {
    // (The live region is the page's own, there before what it says.)
    const news = document.getElementById('halvenor-status');
    AddMarkup(news, '<p id=halvenor-ended></p>').textContent = `${title} has ended (status ${status}).`;
    AddMarkup(news, '<button type=button id=halvenor-again>Start again</button>').addEventListener('click', () =>
      location.reload(),
    );
  },

  // When the program ends, the page says so: emscripten calls Module.onExit
  // with main's status.
  AnnounceEnd__deps: ['$ShowEnded'],
  AnnounceEnd: function (titleText) {
    const title = UTF8ToString(titleText);
    Module['onExit'] = (status) => ShowEnded(title, status);
  },

  // The frame: its corner at (x, y) in the page, the canvas width x height
  // CSS pixels, its buffer that times devicePixelRatio. Dragging the title
  // bar moves it; dragging the right edge, the bottom edge or the corner
  // grip resizes the canvas, by mouse, pen or finger, never below 1 x 1 nor
  // past the viewport's edge or what the GL can draw. (The page's style
  // gives the title bar no width of its own, so that the frame is as wide
  // as the picture however narrow, its text cut off instead; draws the grip
  // as ridges in a strip under the picture, the frame's padding; and gives
  // the close box and the grip 44 px for a finger, the grip's reaching out
  // of the frame and lying over the close box's where a small frame brings
  // them together.)
  MakeWebFrame__deps: ['$webPage', '$PixelRatio', '$HeldPixels'],
  MakeWebFrame: function (titleText, x, y, width, height) {
    // Only the canvas and its buffer, which the first frame is drawn on:
    // the page's title, the canvas's name and size in the layout and the
    // frame around it go on the page once that frame is drawn
    // (BuildWebFrame, from WatchPage), in the same turn of the page, so
    // that the browser shows all at once. Each of them made first held the
    // first frame up, a tenth of a millisecond or more.
    const canvas = document.createElement('canvas');
    const ratio = PixelRatio();
    canvas.width = HeldPixels(Math.max(1, Math.round(width * ratio)), Infinity);
    canvas.height = HeldPixels(Math.max(1, Math.round(height * ratio)), Infinity);
    Object.assign(webPage, {title: UTF8ToString(titleText), place: [x, y], picture: canvas, limit: [1e9, 1e9]});
    Module['canvas'] = canvas;
  },

  // The frame around the canvas, and the line above it, on the page.
  $BuildWebFrame__deps: ['$webPage', '$PixelRatio', '$PlaceFrame', '$FramePlace', '$AddMarkup'],
  $BuildWebFrame: function () {
    const title = webPage.title;
    const canvas = webPage.picture;
    const ratio = PixelRatio();
    document.title = title;
    canvas.id = 'halvenor-canvas';
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', `${title}'s picture`);
    canvas.textContent = `${title}'s picture needs WebGL.`;
    canvas.style.width = `${canvas.width / ratio}px`;
    canvas.style.height = `${canvas.height / ratio}px`;
    const body = document.body;
    const about = AddMarkup(body, '<p id=halvenor-about></p>', true);
    about.textContent =
      `${title} runs in the window below: drag its title bar to move it, its edges or corner to resize it; ` +
      'Escape or its close box ends it.';
    const frame = AddMarkup(
      body,
      '<div id=halvenor-window role=region aria-labelledby=halvenor-title><h1 id=halvenor-title><span></span></h1>' +
        '<button type=button id=halvenor-close title=Close aria-label=Close>\u00d7</button>' +
        '<div id=halvenor-right></div><div id=halvenor-bottom></div><div id=halvenor-resize title=Resize></div></div>',
    );
    const [bar, close, right, bottom, grip] = frame.children;
    close.after(canvas);
    bar.firstChild.textContent = title;
    Object.assign(webPage, {frameBox: frame, closeBox: close, about});
    // (Placed on whole device pixels and within the viewport once the page
    // is laid out, by WatchPage's first measure: asking for the layout here
    // would make the browser lay out the page at once.)
    frame.style.left = `${webPage.place[0]}px`;
    frame.style.top = `${webPage.place[1]}px`;

    // A drag on handle, by the primary button or a finger, calls follow
    // with how far it has moved from where it began. The handle captures
    // the pointer, so that the drag goes on wherever the pointer goes, and
    // takes no touch gesture of the browser's (touch-action: none), which
    // would otherwise cancel it after the first move to scroll the page.
    const dragBy = (handle, begin) => {
      handle.addEventListener('pointerdown', (down) => {
        if (down.button !== 0) return;
        down.preventDefault();
        handle.setPointerCapture(down.pointerId);
        const follow = begin();
        const drag = new AbortController();
        const signal = drag.signal;
        const end = () => drag.abort();
        handle.addEventListener(
          'pointermove',
          (event) => follow(event.clientX - down.clientX, event.clientY - down.clientY),
          {signal},
        );
        handle.addEventListener('pointerup', end, {signal});
        handle.addEventListener('pointercancel', end, {signal});
      });
    };
    const resizeBy = (handle, alongX, alongY) =>
      dragBy(handle, () => {
        const box = canvas.getBoundingClientRect();
        const outer = frame.getBoundingClientRect();
        const viewport = document.documentElement;
        // The grip stays in the viewport, with what of the frame lies
        // beyond the canvas.
        const roomX = viewport.clientWidth - box.left - (outer.right - box.right);
        const roomY = viewport.clientHeight - box.top - (outer.bottom - box.bottom);
        const fit = (start, moved, limit, room) => {
          const largest = Math.min(Math.floor(limit / PixelRatio()), Math.max(start, room));
          return `${Math.min(largest, Math.max(1, Math.round(start + moved)))}px`;
        };
        return (dx, dy) => {
          if (alongX) canvas.style.width = fit(box.width, dx, webPage.limit[0], roomX);
          if (alongY) canvas.style.height = fit(box.height, dy, webPage.limit[1], roomY);
        };
      });
    resizeBy(right, true, false);
    resizeBy(bottom, false, true);
    resizeBy(grip, true, true);
    dragBy(bar, () => {
      const start = FramePlace();
      return (dx, dy) => PlaceFrame(start[0] + dx, start[1] + dy);
    });
  },

  LimitWebFrame__deps: ['$webPage'],
  LimitWebFrame: function (width, height) {
    webPage.limit = [width, height];
  },

  RemoveWebFrame__deps: ['$webPage'],
  // Takes the frame off the page, and the line that tells how to use it.
  RemoveWebFrame: function () {
    if (!webPage.picture) return;
    // (A window that could not open never had its frame built.)
    if (webPage.frameBox) {
      webPage.frameBox.remove();
      webPage.about.remove();
    }
    Object.assign(webPage, {frameBox: null, picture: null});
    Module['canvas'] = null;
  },

  // The size of the buffer the browser has granted, which may be less than
  // the canvas asks for.
  ReadWebBufferSize__deps: ['$webPage', '$GrantedSize'],
  ReadWebBufferSize: function (width, height) {
    const size = webPage.picture ? GrantedSize() : [0, 0];
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
  },

  // What the browser has granted the canvas's drawing buffer: browsers cap
  // its area (and GPUs its sides), and give a smaller buffer than asked,
  // scaled down, where the canvas asks for more.
  $GrantedSize__deps: ['$webPage'],
  $GrantedSize: function () {
    const canvas = webPage.picture;
    // (The GL layer's context, where emscripten's programs keep theirs.)
    const gl = Module['ctx'];
    if (!gl || !gl.drawingBufferWidth) return [canvas.width, canvas.height];
    return [gl.drawingBufferWidth, gl.drawingBufferHeight];
  },

  // Listens to the page: the canvas's size in the layout and the ratio of
  // device pixels to CSS pixels (the buffer follows both), the page hidden
  // or shown, Escape, the close box and the context lost and restored. The
  // arguments are the bits the records are kept in.
  WatchPage__deps: [
    '$webPage',
    '$BuildWebFrame',
    '$WakeLoop',
    '$NextPageRecord',
    '$PixelRatio',
    '$GrantedSize',
    '$HeldPixels',
    '$PlaceFrame',
    '$FramePlace',
  ],
  WatchPage: function (escape, close, restored) {
    BuildWebFrame();
    const canvas = webPage.picture;
    const record = (bit) => {
      webPage.records |= bit;
      WakeLoop();
    };
    const placeAgain = () => {
      const place = FramePlace();
      PlaceFrame(place[0], place[1]);
    };
    // The canvas's box follows its buffer, in CSS px, a frame later, once
    // the observer's turn is over (a change inside it would be reported as
    // a loop).
    let boxed = null;
    const box = () => {
      if (boxed !== null) return;
      boxed = requestAnimationFrame(() => {
        boxed = null;
        const granted = GrantedSize();
        canvas.style.width = `${granted[0] / PixelRatio()}px`;
        canvas.style.height = `${granted[1] / PixelRatio()}px`;
      });
    };
    // The buffer is the layout's size times the ratio, on whole device
    // pixels, within 1 pixel and what the GL can draw, and no more than the
    // browser grants; the canvas's box then follows the buffer, so that the
    // picture is shown a pixel to a pixel, neither stretched nor resampled.
    // The first measure, once the page is laid out, places the frame too.
    let placed = false;
    const measure = () => {
      if (!placed) {
        placed = true;
        placeAgain();
      }
      const ratio = PixelRatio();
      const layout = canvas.getBoundingClientRect();
      const fit = (css, most) => HeldPixels(Math.min(most, Math.max(1, Math.round(css * ratio))), most);
      const width = fit(layout.width, webPage.limit[0]);
      const height = fit(layout.height, webPage.limit[1]);
      const before = [canvas.width, canvas.height];
      if (width !== canvas.width || height !== canvas.height) {
        canvas.width = width;
        canvas.height = height;
        // Asked for again within what was granted, so that the canvas asks
        // for no more than its buffer holds.
        const granted = GrantedSize();
        if (granted[0] !== width || granted[1] !== height) {
          canvas.width = HeldPixels(granted[0], granted[0]);
          canvas.height = HeldPixels(granted[1], granted[1]);
        }
      }
      const granted = GrantedSize();
      const off = (pixels, css) => Math.abs(pixels / ratio - css) > 1e-3;
      if (off(granted[0], layout.width) || off(granted[1], layout.height)) box();
      if (canvas.width !== before[0] || canvas.height !== before[1]) WakeLoop();
    };
    // Watching the box in device pixels, where the browser offers it, brings
    // a change of ratio too.
    const observer = new ResizeObserver(measure);
    try {
      observer.observe(canvas, {box: 'device-pixel-content-box'});
    } catch {
      observer.observe(canvas);
    }
    // A zoom or a move to a screen of another density changes the ratio
    // alone; each query answers for one ratio, so a new one follows. The
    // frame is placed again on whole device pixels of the new ratio.
    // (Every listener is added with one signal, which forgetting aborts.)
    const watch = new AbortController();
    const signal = watch.signal;
    const watchRatio = () => {
      const query = window.matchMedia(`(resolution: ${PixelRatio()}dppx)`);
      const changed = () => {
        watchRatio();
        placeAgain();
        measure();
      };
      query.addEventListener('change', changed, {signal, once: true});
    };
    watchRatio();
    // A hidden page lays nothing out, so a size given meanwhile reaches the
    // observer only after the page is shown: it is read at once instead, for
    // one reshape with it, not one with the old size first.
    const onVisibility = () => {
      if (!document.hidden) measure();
      WakeLoop();
    };
    const onKey = (event) => {
      if (event.key === 'Escape') record(escape);
    };
    const onClose = () => record(close);
    // Without preventDefault the browser would never restore it.
    const onLost = (event) => event.preventDefault();
    const onRestored = () => record(restored);
    document.addEventListener('visibilitychange', onVisibility, {signal});
    addEventListener('keydown', onKey, {signal});
    webPage.closeBox.addEventListener('click', onClose, {signal});
    canvas.addEventListener('webglcontextlost', onLost, {signal});
    canvas.addEventListener('webglcontextrestored', onRestored, {signal});
    webPage.forget = () => {
      observer.disconnect();
      watch.abort();
      if (boxed !== null) cancelAnimationFrame(boxed);
    };
  },

  // Stops listening, and lets a loop that waits go on.
  StopWatchingPage__deps: ['$webPage', '$WakeLoop'],
  StopWatchingPage: function () {
    if (!webPage.forget) return;
    webPage.forget();
    webPage.forget = null;
    WakeLoop();
  },

  // What has happened since the last call, in the bits WatchPage was given,
  // and hidden while the page is; the one-off records are cleared, a close
  // request stays.
  TakePageRecords__deps: ['$webPage'],
  TakePageRecords: function (hidden, close) {
    const records = webPage.records;
    webPage.records &= close;
    return records | (document.hidden ? hidden : 0);
  },

  // A promise of the next record: at once if there is one already. (The
  // loop's wait, an EM_ASYNC_JS in web_loop.cpp, awaits it.)
  $NextPageRecord__deps: ['$webPage'],
  $NextPageRecord: function () {
    const recorded = webPage.recorded ? Promise.resolve() : new Promise((resolve) => (webPage.waker = resolve));
    return recorded.then(() => {
      webPage.recorded = false;
    });
  },

  // The "Error" box: a modal <dialog> in the page with the message and an
  // OK button, named by its heading and described by the message. The page
  // cannot be held up while it waits, so the program goes on to end; the box
  // stays until OK closes it. (web_start.js shows it too, for a page whose
  // WebAssembly cannot start.)
  $ShowErrorText__deps: ['$AddMarkup'],
  $ShowErrorText: function (text) {
    const dialog = AddMarkup(
      document.body,
      '<dialog id=halvenor-error aria-labelledby=halvenor-error-heading aria-describedby=halvenor-error-message>' +
        '<h2 id=halvenor-error-heading>Error</h2><p id=halvenor-error-message></p>' +
        '<form method=dialog><button id=halvenor-error-ok autofocus>OK</button></form></dialog>',
    );
    dialog.children[1].textContent = text;
    // (showModal focuses its autofocus button, OK.)
    dialog.showModal();
  },

  ShowErrorDialog__deps: ['$ShowErrorText'],
  ShowErrorDialog: function (text) {
    ShowErrorText(UTF8ToString(text));
  },
});
