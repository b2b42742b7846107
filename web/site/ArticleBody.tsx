import Markdown from "react-markdown";
import { cn } from "@/web/foundation/ui/cn";

/**
 * An article body: Markdown rendered with the renderer's defaults, inside
 * typographic styles drawn from the theme tokens, so it follows light and dark.
 */
const ARTICLE_STYLES = [
  "text-[var(--text-secondary)] leading-7",
  "[&_h1]:mb-6 [&_h1]:text-3xl [&_h1]:font-bold [&_h1]:tracking-tight [&_h1]:text-[var(--text-primary)] md:[&_h1]:text-4xl",
  "[&_h2]:mt-10 [&_h2]:mb-4 [&_h2]:text-2xl [&_h2]:font-semibold [&_h2]:text-[var(--text-primary)]",
  "[&_h3]:mt-8 [&_h3]:mb-3 [&_h3]:text-xl [&_h3]:font-semibold [&_h3]:text-[var(--text-primary)]",
  "[&_p]:my-4 [&_ul]:my-4 [&_ul]:list-disc [&_ul]:pl-6 [&_ol]:my-4 [&_ol]:list-decimal [&_ol]:pl-6 [&_li]:my-1.5",
  "[&_strong]:font-semibold [&_strong]:text-[var(--text-primary)] [&_em]:italic",
  "[&_a]:text-[var(--primary)] [&_a]:underline [&_a]:underline-offset-4",
  "[&_blockquote]:my-6 [&_blockquote]:border-l-4 [&_blockquote]:border-[var(--primary)] [&_blockquote]:pl-4 [&_blockquote]:italic",
  "[&_code]:rounded [&_code]:bg-[var(--surface-container)] [&_code]:px-1.5 [&_code]:py-0.5 [&_code]:text-sm",
  "[&_hr]:my-10 [&_hr]:border-[var(--border-ui)]",
].join(" ");

export function ArticleBody({ markdown, className }: { markdown: string; className?: string }) {
  return (
    <article className={cn(ARTICLE_STYLES, className)}>
      <Markdown>{markdown}</Markdown>
    </article>
  );
}
