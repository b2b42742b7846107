import { cloneElement, forwardRef, isValidElement, type ButtonHTMLAttributes, type ReactElement, type Ref } from "react";
import { buttonClasses, type ButtonSize, type ButtonVariant } from "./button-classes";
import { cn } from "./cn";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** Styles the single child (a link, say) as the button instead of rendering a `button`. */
  asChild?: boolean;
  /** Shows a spinner before the label; the button stays usable, callers disable it when they must. */
  isLoading?: boolean;
}

/** One reference callback that feeds both: the caller's and the child's own. */
function joinRefs<T>(...refs: (Ref<T> | undefined)[]): (node: T | null) => void {
  return (node) => {
    for (const ref of refs) {
      if (typeof ref === "function") ref(node);
      else if (ref) ref.current = node;
    }
  };
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant, size, asChild = false, isLoading = false, className, children, ...props },
  ref,
) {
  const classes = buttonClasses(variant, size, className);
  if (asChild && isValidElement(children)) {
    const child = children as ReactElement<{ className?: string; ref?: Ref<HTMLElement> }>;
    return cloneElement(child, {
      ...props,
      className: cn(classes, child.props.className),
      ref: joinRefs(ref as Ref<HTMLElement>, child.props.ref),
    } as Record<string, unknown>);
  }
  return (
    <button ref={ref} className={classes} {...props}>
      {isLoading && (
        <span
          aria-hidden="true"
          className="mr-2 h-4 w-4 animate-spin rounded-full border-2 border-current border-t-transparent"
        />
      )}
      {children}
    </button>
  );
});
Button.displayName = "Button";
