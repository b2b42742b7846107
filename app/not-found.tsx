import { NotFoundPage } from "@/web/site/NotFoundPage";

export default function NotFound() {
  return <NotFoundPage />;
}
