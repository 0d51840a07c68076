// Runs before the program (emcc --pre-js). The toolkit's loop waits for
// the page's events inside main (Asyncify), so main is started here, to
// end the program with the status it returns after those waits, as a
// return from main does everywhere else.
Module['print'] = function(text) { console.log(text); };
Module['printErr'] = function(text) { console.error(text); };
Module['noInitialRun'] = true;
Module['onRuntimeInitialized'] = function() {
    var finish = function(status) {
        try {
            exit(status);
        } catch (thrown) {
            if (!(thrown instanceof ExitStatus))
                throw thrown;
        }
    };
    // (An exit() inside main, as on Escape, has ended the program already.)
    var ended = function(thrown) {
        if (!(thrown instanceof ExitStatus))
            throw thrown;
    };
    var status;
    try {
        status = _main(0, 0);
    } catch (thrown) {
        ended(thrown);
        return;
    }
    if (Asyncify.currData)
        Asyncify.whenDone().then(finish, ended);
    else
        finish(status);
};
