// The repo's JavaScript, linted by scripts/test.sh (run from the repo's
// root with --config): the web suite and the benchmark in Node, with the
// functions they hand to the page; and the page's own scripts, which
// emscripten links into its output, where its runtime's names are in scope.
import {readdirSync, readFileSync} from 'node:fs';
import js from '@eslint/js';
import globals from 'globals';

// What the page's libraries define for one another by emscripten's
// convention: a key "$name" is a JavaScript name in scope for the functions
// that list it among their dependencies.
function LibraryNames(...folders) {
  const names = {};
  for (const folder of folders) {
    const url = new URL(`../../${folder}/`, import.meta.url);
    for (const file of readdirSync(url).filter((name) => /^library_.*\.js$/.test(name)))
      for (const [, name] of readFileSync(new URL(file, url), 'utf8').matchAll(/^ {2}\$(\w+):/gm))
        names[name] = 'readonly';
  }
  return names;
}

export default [
  {ignores: ['**/node_modules/**', 'build/**']},
  js.configs.recommended,
  // (Taking a field out of an object by a rest pattern names it unused.)
  {rules: {'no-unused-vars': ['error', {ignoreRestSiblings: true}]}},
  {
    files: ['tests/web/**/*.mjs', 'bench/**/*.mjs', 'cmake/**/*.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node, ...globals.browser}},
  },
  {
    files: ['toolkit/web/**/*.js', 'webgl/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        ...LibraryNames('toolkit/web', 'webgl'),
        // emscripten's library convention and runtime
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Module: 'readonly',
        UTF8ToString: 'readonly',
        stringToUTF8: 'readonly',
        HEAP32: 'readonly',
        HEAPF32: 'readonly',
        HEAPU8: 'readonly',
        _main: 'readonly',
        Asyncify: 'readonly',
        runtimeKeepalivePush: 'readonly',
        _emscripten_force_exit: 'readonly',
      },
    },
  },
];
