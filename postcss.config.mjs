// Tailwind runs as a PostCSS plugin; its engine ships as a prebuilt binary
// package, so nothing has to be compiled when dependencies are installed.
const config = {
  plugins: {
    "@tailwindcss/postcss": {},
  },
};

export default config;
