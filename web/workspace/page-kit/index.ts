// The page kit: the shared frame and controls of every workspace page.
export { PageShell, type PageShellProps } from "./PageShell";
export { PageHeader, type PageHeaderProps, type Breadcrumb } from "./PageHeader";
export {
  PageSection,
  PageButton,
  PageIconButton,
  SaveStatusPill,
  LoadingState,
  SearchField,
  EmptyState,
  type PageSectionProps,
  type PageButtonProps,
  type PageIconButtonProps,
  type SearchFieldProps,
  type EmptyStateProps,
} from "./controls";
export { saveStatusText, iconButtonTitle, isCompactWidth, type SaveState, type SaveStatusLabels } from "./labels";
export { RingSpinner } from "./Spinner";
export { useCompact } from "./useCompact";
export { useTimedMessage } from "./useTimedMessage";
