import { createTheme, type Theme } from "@mui/material/styles";
import type { ResolvedTheme } from "./theme-choice";

const PALETTES = {
  light: {
    primary: { main: "#188038", dark: "#115b27", light: "#34a853", contrastText: "#ffffff" },
    secondary: { main: "#5f6368" },
    background: { default: "#f8f9fa", paper: "#ffffff" },
    text: { primary: "#111214", secondary: "#5f6368" },
    divider: "rgba(0,0,0,0.08)",
    cardBorder: "1px solid rgba(0,0,0,0.06)",
    dialogShadow: "0 12px 32px rgba(0, 0, 0, 0.1), 0 0 0 1px rgba(0,0,0,0.04)",
    drawerBorder: "1px solid rgba(0,0,0,0.04)",
  },
  dark: {
    primary: { main: "#34a853", dark: "#188038", light: "#53b76f", contrastText: "#ffffff" },
    secondary: { main: "#a0a4ab" },
    background: { default: "#0c0d10", paper: "#131518" },
    text: { primary: "#e8e9eb", secondary: "#8b8f96" },
    divider: "rgba(255,255,255,0.08)",
    cardBorder: "1px solid rgba(255,255,255,0.06)",
    dialogShadow: "0 12px 40px rgba(0, 0, 0, 0.8), 0 0 0 1px rgba(255,255,255,0.06)",
    drawerBorder: "1px solid rgba(255,255,255,0.04)",
  },
} as const;

export const COMPONENT_FONT_FAMILY =
  "var(--font-inter), 'Inter', 'Segoe UI', system-ui, -apple-system, BlinkMacSystemFont, sans-serif";

/** The component library's theme for one mode; its breakpoints stay the library's own (600/900/1200/1536). */
export function buildComponentTheme(mode: ResolvedTheme): Theme {
  const p = PALETTES[mode];
  return createTheme({
    palette: {
      mode,
      primary: p.primary,
      secondary: p.secondary,
      background: p.background,
      text: p.text,
      divider: p.divider,
    },
    shape: { borderRadius: 12 },
    typography: { fontFamily: COMPONENT_FONT_FAMILY, button: { fontWeight: 600 } },
    components: {
      MuiCssBaseline: {
        styleOverrides: {
          // The baseline would paint the body with the library's background;
          // the design tokens stay the one source of the page background.
          body: { backgroundColor: "var(--background-app)" },
        },
      },
      MuiButton: {
        styleOverrides: {
          root: {
            textTransform: "none",
            borderRadius: 9999,
            paddingInline: 18,
            letterSpacing: "-0.01em",
            transition: "all 0.2s cubic-bezier(0.4, 0, 0.2, 1)",
            "&:active": { transform: "scale(0.97)" },
          },
        },
      },
      MuiCard: {
        styleOverrides: { root: { borderRadius: 14, backgroundImage: "none", boxShadow: "none", border: p.cardBorder } },
      },
      MuiPaper: { styleOverrides: { root: { borderRadius: 24, backgroundImage: "none" } } },
      MuiDialog: {
        styleOverrides: { paper: { borderRadius: 16, backgroundImage: "none", boxShadow: p.dialogShadow } },
      },
      MuiOutlinedInput: {
        styleOverrides: {
          root: { borderRadius: 24, transition: "all 0.2s ease" },
          input: { paddingLeft: 16, paddingRight: 16 },
        },
      },
      MuiListItemButton: { styleOverrides: { root: { borderRadius: 10, transition: "all 0.15s ease" } } },
      MuiIconButton: { styleOverrides: { root: { transition: "all 0.2s ease" } } },
      MuiChip: { styleOverrides: { root: { fontWeight: 600, letterSpacing: "-0.01em" } } },
      MuiDrawer: {
        styleOverrides: { paper: { backgroundImage: "none", borderRight: p.drawerBorder } },
      },
    },
  });
}
